#include "ShellFolders.h"

#include <sys/stat.h>

#include <cstdlib>
#include <cwchar>
#include <string>

#include "DriveNamespace.h"

namespace {

std::string DocumentsFolder() {
    if (const char* xdg = std::getenv("XDG_DOCUMENTS_DIR"); xdg != nullptr && *xdg == '/') {
        return xdg;
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/') {
        return std::string(home) + "/Documents";
    }
    return std::string();
}

}  // namespace

HRESULT SHGetFolderPathW(HWND, int folder, HANDLE, DWORD, LPWSTR path) {
    if (path == nullptr) {
        return E_INVALIDARG;
    }
    path[0] = 0;
    if (folder != CSIDL_PERSONAL) {
        return E_INVALIDARG;
    }
    const std::string linux = DocumentsFolder();
    struct stat st {};
    if (linux.empty() || stat(linux.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        return E_FAIL;
    }
    const std::wstring drivePath = win32::DriveNamespace::Instance().ToDrivePath(linux);
    if (drivePath.size() >= MAX_PATH) {
        return E_FAIL;
    }
    std::wmemcpy(path, drivePath.c_str(), drivePath.size() + 1);
    return S_OK;
}
