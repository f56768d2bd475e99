// What the person reads when the inbox registry could not store a change: the message of
// "IDS_Inbox_Msg_NotStored" and the reason, by the error the profile functions left.
#pragma once

#include "platform/afx/String.h"
#include "platform/win32/WinTypes.h"

// The text for an error the profile functions left (GetLastError) and the registry file.
CString InboxNotStoredText(DWORD error, LPCWSTR file);
// Shows that text (MB_ICONEXCLAMATION); call it right after the write that failed.
void ShowInboxNotStored(LPCWSTR file);
