/*
 * Answers the host calls for localized texts, message boxes and server paths. The message box goes
 * to the desktop; the other calls refuse null pointers with 0 and ask HostProfile::Current(), so
 * the first of them may open the profile. Path and text results leave through FillHostBuffer.
 */
#include "Hostkit.h"

#include <string>

#include "HostBuffer.h"
#include "HostProfile.h"
#include "ServerPaths.h"
#include "platform/afx/Desktop.h"
#include "platform/win32/DriveNamespace.h"
#include "platform/win32/Profile.h"

namespace {

// An empty prefix matches nothing; otherwise a profile without [Server] Prefix would turn every
// path into a server path.
bool StartsWithNoCase(const std::wstring& s, const std::wstring& prefix) {
    return !prefix.empty() && s.size() >= prefix.size() &&
           win32::EqualsNoCase(std::wstring_view(s).substr(0, prefix.size()), prefix);
}

}  // namespace

extern "C" {

int QDC_LoadStringFromFile(LPWSTR buffer, LPCWSTR section, LPCWSTR key, int) {
    if (buffer == nullptr || section == nullptr || key == nullptr) {
        return 0;
    }
    const HostProfile& profile = HostProfile::Current();
    const std::wstring file = win32::Widen(profile.StringFile());
    // A sentinel default tells a missing key from an empty text: a missing key leaves the
    // buffer as the caller had it.
    wchar_t value[kQdcBufferSize + 1] = {};
    // The local array holds one character more than a host buffer: a text cut by this call still
    // has 520 characters, over the 519 that fit, so it counts as too long instead of passing as
    // whole.
    const DWORD n = GetPrivateProfileStringW(section, key, L"\x01", value, kQdcBufferSize + 1,
                                             file.c_str());
    if (n == 1 && value[0] == 1) {
        return 0;
    }
    return FillHostBuffer(buffer, std::wstring(value, n));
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
    return FillHostBuffer(buffer, LocalCopyOf(serverPath));
}
}
