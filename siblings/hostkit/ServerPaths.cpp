#include "ServerPaths.h"

#include "platform/win32/DriveNamespace.h"

std::wstring LocalCopyOf(const std::wstring& serverPath) {
    // The platform maps the server prefix onto the local copies (HostProfile sets the share), so
    // every file function opens a server path where its copy is.
    return win32::DriveNamespace::Instance().ShareTarget(serverPath).value_or(std::wstring());
}

std::wstring ServerMemoOf(const std::wstring& path) {
    const size_t sep = path.find_last_of(L"\\/");
    const size_t dot = path.rfind(L'.');
    const bool hasExtension = dot != std::wstring::npos && (sep == std::wstring::npos || dot > sep);
    if (hasExtension && !win32::EqualsNoCase(std::wstring_view(path).substr(dot), L".wav")) {
        return path.substr(0, dot) + L".wav";
    }
    return path + L".wav";
}
