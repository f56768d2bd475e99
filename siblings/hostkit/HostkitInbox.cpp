// The host's settings files by identifier and its document formats.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cwctype>
#include <span>
#include <string>

#include "HostProfile.h"
#include "Hostkit.h"
#include "platform/win32/DriveNamespace.h"

namespace {

struct SettingsFile {
    int id;
    const wchar_t* key;  // of section [Host] in host.ini
};
constexpr SettingsFile kIniFiles[] = {{17, L"InboxRegistry"}};
constexpr SettingsFile kIniFilesEx[] = {{18, L"InboxLimit"}, {3, L"VoiceSettings"}};

bool EqualNoCase(const std::wstring& a, const wchar_t* b) {
    const size_t n = std::wcslen(b);
    if (a.size() != n) {
        return false;
    }
    for (size_t i = 0; i < n; ++i) {
        if (std::towlower(a[i]) != std::towlower(b[i])) {
            return false;
        }
    }
    return true;
}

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
    if (path == nullptr || *path == 0) {
        return 0;
    }
    const auto real = win32::DriveNamespace::Instance().Resolve(path);
    struct stat st {};
    if (!real || stat(real->c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        return 0;
    }
    // The permission bits decide, so a folder made read-only counts as such for every user.
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 ? 1 : 0;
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
        if (EqualNoCase(ext, known)) {
            return 1;
        }
    }
    return 0;
}
}
