/*
 * Maps a folder number to a Linux folder, makes that folder if asked, and returns its drive path.
 * The documents folder comes from the environment, the system folders from resolving a C: path
 * through the drive map. An empty string from either helper means there is no such folder, and the
 * caller gets E_FAIL.
 */
#include "ShellFolders.h"

#include <sys/stat.h>

#include <cstdlib>
#include <cwchar>
#include <filesystem>
#include <string>

#include "DriveNamespace.h"

namespace {

constexpr wchar_t kSystemDrive = L'C';

// The system folders, on the system drive.
struct SystemFolder {
    int csidl;
    const wchar_t* path;
};
constexpr SystemFolder kSystemFolders[] = {
    {CSIDL_WINDOWS, L"C:\\Windows"},
    {CSIDL_PROGRAM_FILES, L"C:\\Program Files"},
};

std::string DocumentsFolder() {
    // A relative or empty value is passed over, and HOME is tried next.
    if (const char* xdg = std::getenv("XDG_DOCUMENTS_DIR"); xdg != nullptr && *xdg == '/') {
        return xdg;
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/') {
        return std::string(home) + "/Documents";
    }
    return std::string();
}

std::string SystemFolderPath(int csidl) {
    if (win32::DriveNamespace::Instance().Find(kSystemDrive) == nullptr) {
        return std::string();
    }
    for (const SystemFolder& f : kSystemFolders) {
        if (f.csidl == csidl) {
            return win32::DriveNamespace::Instance().Resolve(f.path).value_or("");
        }
    }
    return std::string();
}

bool IsFolder(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

HRESULT SHGetFolderPathW(HWND, int folder, HANDLE, DWORD, LPWSTR path) {
    if (path == nullptr) {
        return E_INVALIDARG;
    }
    path[0] = 0;
    // The flags share the number with the folder: 0x8005 is CSIDL_PERSONAL with CSIDL_FLAG_CREATE.
    const int csidl = folder & ~CSIDL_FLAG_MASK;
    if (csidl != CSIDL_PERSONAL && csidl != CSIDL_WINDOWS && csidl != CSIDL_PROGRAM_FILES) {
        return E_INVALIDARG;
    }
    const std::string linux = csidl == CSIDL_PERSONAL ? DocumentsFolder() : SystemFolderPath(csidl);
    if (linux.empty()) {
        return E_FAIL;
    }
    if (!IsFolder(linux)) {
        std::error_code ec;
        if ((folder & CSIDL_FLAG_CREATE) == 0 || !std::filesystem::create_directories(linux, ec)) {
            return E_FAIL;
        }
    }
    const std::wstring drivePath = win32::DriveNamespace::Instance().ToDrivePath(linux);
    // MAX_PATH counts the terminator, so 259 characters is the longest path that fits.
    if (drivePath.size() >= MAX_PATH) {
        return E_FAIL;
    }
    std::wmemcpy(path, drivePath.c_str(), drivePath.size() + 1);
    return S_OK;
}
