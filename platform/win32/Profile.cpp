// Temporary reader until the full profile implementation lands.
#include "Profile.h"

#include <cwctype>
#include <fstream>
#include <string>

#include "DriveNamespace.h"

namespace {
std::wstring Trim(const std::wstring& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::iswspace(s[b])) ++b;
    while (e > b && std::iswspace(s[e - 1])) --e;
    return s.substr(b, e - b);
}
bool Eq(const std::wstring& a, const wchar_t* b) {
    std::wstring x = a, y = b;
    for (auto& c : x) c = std::towlower(c);
    for (auto& c : y) c = std::towlower(c);
    return x == y;
}
}  // namespace

DWORD GetPrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR def, LPWSTR buffer,
                               DWORD size, LPCWSTR fileName) {
    std::wstring value = def ? def : L"";
    if (auto path = win32::DriveNamespace::Instance().Resolve(fileName); path && section && key) {
        std::ifstream in(*path);
        std::string line;
        bool inSection = false;
        while (std::getline(in, line)) {
            std::wstring w = Trim(win32::Widen(line));
            if (!w.empty() && w[0] == L'[') {
                inSection = Eq(Trim(w.substr(1, w.find(L']') - 1)), section);
                continue;
            }
            size_t eq = w.find(L'=');
            if (inSection && eq != std::wstring::npos && Eq(Trim(w.substr(0, eq)), key)) {
                value = Trim(w.substr(eq + 1));
                break;
            }
        }
    }
    if (size == 0) return 0;
    size_t n = std::min<size_t>(value.size(), size - 1);
    value.copy(buffer, n);
    buffer[n] = 0;
    return static_cast<DWORD>(n);
}

UINT GetPrivateProfileIntW(LPCWSTR section, LPCWSTR key, INT def, LPCWSTR fileName) {
    wchar_t buf[64];
    if (GetPrivateProfileStringW(section, key, L"\x1", buf, 64, fileName) == 1 && buf[0] == 1)
        return static_cast<UINT>(def);
    return static_cast<UINT>(std::wcstol(buf, nullptr, 10));
}

BOOL WritePrivateProfileStringW(LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR) { return FALSE; }
