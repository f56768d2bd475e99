#include "Hostkit.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cwctype>
#include <span>
#include <string>

#include "HostProfile.h"
#include "platform/afx/Desktop.h"
#include "platform/win32/DriveNamespace.h"
#include "platform/win32/Profile.h"

namespace {

// Fills a caller's buffer, or leaves it empty when the text does not fit.
int Fill(LPWSTR buffer, const std::wstring& text) {
    if (buffer == nullptr) {
        return 0;
    }
    if (text.size() >= static_cast<size_t>(kQdcBufferSize)) {
        buffer[0] = 0;
        return 0;
    }
    std::wmemcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<int>(text.size());
}

bool StartsWithNoCase(const std::wstring& s, const std::wstring& prefix) {
    if (prefix.empty() || s.size() < prefix.size()) {
        return false;
    }
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::towlower(s[i]) != std::towlower(prefix[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" {

int QDC_LoadStringFromFile(LPWSTR buffer, LPCWSTR section, LPCWSTR key, int) {
    if (buffer == nullptr || section == nullptr || key == nullptr) {
        return 0;
    }
    const HostProfile& profile = HostProfile::Current();
    const std::wstring file = win32::Widen(profile.LinuxPathOf(L"Host", L"Strings"));
    // A sentinel default tells a missing key from an empty text: a missing key leaves the
    // buffer as the caller had it.
    wchar_t value[kQdcBufferSize + 1] = {};
    const DWORD n = GetPrivateProfileStringW(section, key, L"\x01", value, kQdcBufferSize + 1,
                                             file.c_str());
    if (n == 1 && value[0] == 1) {
        return 0;
    }
    return Fill(buffer, std::wstring(value, n));
}

int QDC_QDAfxMessageBox(LPCWSTR text, UINT style, int, int) {
    return CDesktop::Instance().MessageBox(text, L"QDProp", style);
}

int QDC_IsFileInServer(LPCWSTR path) {
    if (path == nullptr) {
        return 0;
    }
    return StartsWithNoCase(path, HostProfile::Current().Value(L"Server", L"Prefix")) ? 1 : 0;
}

int QDC_ServerFileNameToLocalFileName(LPCWSTR serverPath, LPWSTR buffer, int) {
    if (serverPath == nullptr || buffer == nullptr) {
        return 0;
    }
    std::wstring local = HostProfile::Current().Value(L"Server", L"LocalCopies");
    if (local.empty()) {
        return 0;
    }
    if (local.back() != L'\\') {
        local += L'\\';
    }
    for (const wchar_t* p = serverPath; *p != 0; ++p) {
        local += *p == L'/' ? L'\\' : *p;
    }
    return Fill(buffer, local);
}
}

namespace {

struct SettingsFile {
    int id;
    const wchar_t* key;  // of section [Host] in host.ini
};
constexpr SettingsFile kIniFiles[] = {{17, L"InboxRegistry"}};
constexpr SettingsFile kIniFilesEx[] = {{18, L"InboxLimit"}, {3, L"VoiceSettings"}};

// The host's own document formats, by extension.
constexpr const wchar_t* kSupportedExtensions[] = {
    L"bmp", L"gif", L"jpg", L"jpeg", L"png", L"tif", L"tiff", L"pdf", L"txt", L"wav", L"avi"};

int FillSettingsPath(std::span<const SettingsFile> table, int id, LPWSTR buffer, int size) {
    if (buffer == nullptr || size <= 0) {
        return 0;
    }
    buffer[0] = 0;
    for (const SettingsFile& f : table) {
        if (f.id != id) {
            continue;
        }
        const std::wstring path = HostProfile::Current().Value(L"Host", f.key);
        if (path.size() >= static_cast<size_t>(std::min(size, kQdcBufferSize))) {
            return 0;
        }
        std::wmemcpy(buffer, path.c_str(), path.size() + 1);
        return static_cast<int>(path.size());
    }
    return 0;
}

}  // namespace

extern "C" {

int QDC_GetQDINIFileName(int id, LPWSTR buffer, int size) {
    return FillSettingsPath(kIniFiles, id, buffer, size);
}

int QDC_GetQDINIFileNameEx(int id, LPWSTR buffer) {
    return FillSettingsPath(kIniFilesEx, id, buffer, kQdcBufferSize);
}

int QDC_IsFileExist(LPCWSTR path, int) {
    if (path == nullptr) {
        return 0;
    }
    const auto real = win32::DriveNamespace::Instance().Resolve(path);
    return real && access(real->c_str(), F_OK) == 0 ? 1 : 0;
}

int QDC_IsPathWriteable(LPCWSTR path) {
    if (path == nullptr) {
        return 0;
    }
    const auto real = win32::DriveNamespace::Instance().Resolve(path);
    struct stat st {};
    if (!real || stat(real->c_str(), &st) != 0) {
        return 0;
    }
    const std::string folder =
        S_ISDIR(st.st_mode) ? *real : real->substr(0, real->find_last_of('/') + 1);
    return access(folder.c_str(), W_OK | X_OK) == 0 ? 1 : 0;
}

int QDC_IsSupportFormat(LPCWSTR path) {
    if (path == nullptr) {
        return 0;
    }
    const std::wstring p(path);
    const size_t dot = p.find_last_of(L'.');
    if (dot == std::wstring::npos || p.find_first_of(L"\\/", dot) != std::wstring::npos) {
        return 0;
    }
    const std::wstring ext = p.substr(dot + 1);
    for (const wchar_t* known : kSupportedExtensions) {
        if (ext.size() == std::wcslen(known) && StartsWithNoCase(ext, known)) {
            return 1;
        }
    }
    return 0;
}
}
