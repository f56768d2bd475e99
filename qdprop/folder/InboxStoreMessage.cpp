/*
 * Turns the error left by a failed registry write into a two-part message and shows it. ReasonOf
 * picks a string key with an English fallback, Load resolves it to text, and InboxNotStoredText
 * puts the file's path into the reason and sets the general heading on the line above it.
 * ShowInboxNotStored is the step that reads the thread's last error, so it has to run before other
 * calls can overwrite that value.
 */
#include "InboxStoreMessage.h"

#include <string>

#include "platform/win32/WinUser.h"
#include "platform/win32/LastError.h"
#include "siblings/hostkit/Hostkit.h"

namespace {

constexpr const wchar_t* kQDProp = L"QDProp";

struct LocalizedDefault {
    const wchar_t* key;
    const wchar_t* english;  // when the string file has no such key
};

constexpr LocalizedDefault kNotStored = {
    L"IDS_Inbox_Msg_NotStored", L"The inbox settings were not stored, and nothing was changed:"};

// The reason's text; "%s" stands for the registry file's path.
LocalizedDefault ReasonOf(DWORD error) {
    switch (error) {
        case ERROR_ACCESS_DENIED:
            return {L"IDS_Inbox_Msg_StoreReadOnly", L"the inbox registry %s is read-only."};
        case ERROR_BAD_FILE_TYPE:
            return {L"IDS_Inbox_Msg_StoreNotAFile",
                    L"the inbox registry %s is not a file (a folder or a device has its name)."};
        case ERROR_INVALID_PARAMETER:
            return {L"IDS_Inbox_Msg_StoreName",
                    L"the folder's path holds a line break, which the inbox registry %s cannot "
                    L"store."};
        case ERROR_NO_UNICODE_TRANSLATION:
            return {L"IDS_Inbox_Msg_StoreEncoding",
                    L"the inbox registry %s is not UTF-8 text, and this change would alter how "
                    L"the rest of it reads."};
        // Errors without a case of their own share this text, so it names possible causes as
        // questions instead of asserting one.
        default:
            return {L"IDS_Inbox_Msg_StoreFailed",
                    L"the inbox registry %s could not be written (is the disk full, or is no "
                    L"inbox registry set?)."};
    }
}

// Falls back to English both when the lookup returns 0 and when it yields an empty text, so a
// blank entry in the string file cannot blank out the message.
CString Load(const LocalizedDefault& text) {
    wchar_t buffer[kQdcBufferSize] = {};
    if (QDC_LoadStringFromFile(buffer, kQDProp, text.key, 0) == 0 || buffer[0] == 0) {
        return CString(text.english);
    }
    return CString(buffer);
}

}  // namespace

CString InboxNotStoredText(DWORD error, LPCWSTR file) {
    std::wstring reason = Load(ReasonOf(error)).Str();
    // Replaced as text, not used as a format: the string file is outside input.
    if (const size_t at = reason.find(L"%s"); at != std::wstring::npos) {
        // The 2 is the length of "%s". Only the first occurrence is replaced, and a path that
        // itself contains "%s" is not scanned again. A translation without "%s" is shown without
        // the path.
        reason.replace(at, 2, file ? file : L"");
    }
    return Load(kNotStored) + L"\n" + CString(reason);
}

void ShowInboxNotStored(LPCWSTR file) {
    // Read before the texts are loaded, because the string-file lookup may itself change the last
    // error.
    const DWORD error = GetLastError();
    QDC_QDAfxMessageBox(InboxNotStoredText(error, file), MB_ICONEXCLAMATION, 0, 0);
}
