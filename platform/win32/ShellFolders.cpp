#include "ShellFolders.h"

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "DriveNamespace.h"

namespace {

constexpr wchar_t kSystemDrive = L'C';

struct KnownFolder {
    int csidl;
    const wchar_t* path;
};
constexpr KnownFolder kKnownFolders[] = {
    {CSIDL_PERSONAL, L"C:\\Users\\User\\Documents"},
    {CSIDL_WINDOWS, L"C:\\Windows"},
    {CSIDL_PROGRAM_FILES, L"C:\\Program Files"},
};

bool IsFolder(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

int g_oleInitCount = 0;

}  // namespace

HRESULT SHGetFolderPathW(HWND, int folder, HANDLE, DWORD, LPWSTR path) {
    if (path == nullptr) {
        return E_INVALIDARG;
    }
    path[0] = 0;
    const int csidl = folder & ~CSIDL_FLAG_MASK;
    const KnownFolder* known = nullptr;
    for (const KnownFolder& k : kKnownFolders) {
        if (k.csidl == csidl) {
            known = &k;
        }
    }
    if (known == nullptr) {
        return E_INVALIDARG;
    }
    if (win32::DriveNamespace::Instance().Find(kSystemDrive) == nullptr) {
        return E_FAIL;
    }
    const auto real = win32::DriveNamespace::Instance().Resolve(known->path);
    if (!real) {
        return E_FAIL;
    }
    if (!IsFolder(*real)) {
        std::error_code ec;
        if ((folder & CSIDL_FLAG_CREATE) == 0 || !std::filesystem::create_directories(*real, ec)) {
            return E_FAIL;
        }
    }
    std::wcscpy(path, known->path);
    return S_OK;
}

HRESULT OleInitialize(LPVOID) { return g_oleInitCount++ == 0 ? S_OK : S_FALSE; }

void OleUninitialize() {
    if (g_oleInitCount > 0) {
        --g_oleInitCount;
    }
}
