/*
 * Answers two questions for the inbox settings by asking the system: is the mail program
 * installed, and will the source files fit on the inbox drive. The two functions share no state
 * and show no messages, so the caller decides what an answer means.
 */
#include "InboxChecks.h"

#include <string>

#include "platform/win32/FileApi.h"
#include "platform/win32/Registry.h"
#include "siblings/hostkit/Hostkit.h"

namespace {

constexpr const wchar_t* kMailAppPathKey =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\OUTLOOK.exe";
constexpr const wchar_t* kMailAutomationKey = L"Outlook.Application";
// The value buffer holds 520 wide characters (1040 bytes on the host's platform).
constexpr size_t kAppPathChars = 520;
constexpr uint64_t kSpaceMargin = 1024000;
constexpr size_t kDriveRootLength = 3;

}  // namespace

BOOL IsOutlookInstalled() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kMailAppPathKey, 0, KEY_QUERY_VALUE, &key) ==
        ERROR_SUCCESS) {
        wchar_t path[kAppPathChars] = {};
        // The size goes in as bytes; a longer value makes the read fail, and the automation key
        // decides instead.
        DWORD size = sizeof path;
        const LSTATUS read =
            RegQueryValueExW(key, nullptr, nullptr, nullptr, reinterpret_cast<LPBYTE>(path), &size);
        RegCloseKey(key);
        if (read == ERROR_SUCCESS) {
            // A readable path settles the matter: if its file is gone the answer is no, without
            // trying the automation key.
            return QDC_IsFileExist(path, 0) != 0;
        }
    }
    HKEY automation = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, kMailAutomationKey, 0, KEY_QUERY_VALUE, &automation) !=
        ERROR_SUCCESS) {
        return FALSE;
    }
    RegCloseKey(automation);
    return TRUE;
}

int CheckInboxSpace(LPCWSTR inboxPath, LPCWSTR sourcePath) {
    const std::wstring inbox = inboxPath != nullptr ? inboxPath : L"";
    std::wstring src = sourcePath != nullptr ? sourcePath : L"";
    if (inbox.size() < kDriveRootLength && src.size() < kDriveRootLength && inbox == L"\\") {
        return kInboxSpaceUnknown;
    }
    // Done before the comparison, so that "D:" becomes "D:\" and the search pattern below can be
    // appended directly.
    if (src.empty() || src.back() != L'\\') {
        src += L'\\';
    }
    // Files moved within one drive take no extra room, so nothing is counted.
    if (src.compare(0, kDriveRootLength, inbox, 0, kDriveRootLength) == 0) {
        return kInboxSpaceEnough;
    }
    uint64_t total = 0;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((src + L"*.*").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
                continue;
            }
            const std::wstring full = src + data.cFileName;
            // A path too long for the host's buffers counts only when the host reads its format.
            if (full.size() > static_cast<size_t>(kQdcBufferSize) &&
                QDC_IsSupportFormat(full.c_str()) == 0) {
                continue;
            }
            total += data.nFileSizeLow;
        } while (FindNextFileW(find, &data));
        FindClose(find);
    }
    ULARGE_INTEGER available{};
    const std::wstring root = inbox.substr(0, kDriveRootLength);
    // The first result is the space open to the calling user, which a quota can make smaller than
    // the drive's free space.
    if (!GetDiskFreeSpaceExW(root.c_str(), &available, nullptr, nullptr)) {
        return kInboxSpaceUnknown;
    }
    // With 5,000,000 bytes available, a total of 6,023,999 is enough and 6,024,000 is short.
    return available.QuadPart + kSpaceMargin > total ? kInboxSpaceEnough : kInboxSpaceShort;
}
