// The inbox registry file by identifier, and the host's document formats.
#include <algorithm>
#include <cwctype>
#include <string>

#include "HostProfile.h"
#include "Hostkit.h"
#include "platform/win32/DriveNamespace.h"

namespace {

// The host's own document formats, by extension.
constexpr const wchar_t* kSupportedExtensions[] = {L"bmp",  L"gif", L"jpg", L"jpeg", L"png", L"tif",
                                                   L"tiff", L"pdf", L"txt", L"wav",  L"avi"};

}  // namespace

extern "C" {

int QDC_GetQDINIFileName(int id, LPWSTR buffer, int size) {
    if (buffer == nullptr || size <= 0) {
        return 0;
    }
    buffer[0] = 0;
    if (id != kQdcInboxRegistryFile) {
        return 0;
    }
    const std::wstring path = HostProfile::Current().Value(L"Host", L"InboxRegistry");
    // A path that does not fit is left out whole, never shortened.
    if (path.size() >= static_cast<size_t>(std::min(size, kQdcBufferSize))) {
        return 0;
    }
    std::wmemcpy(buffer, path.c_str(), path.size() + 1);
    return static_cast<int>(path.size());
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
        if (win32::EqualsNoCase(ext, known)) {
            return 1;
        }
    }
    return 0;
}
}
