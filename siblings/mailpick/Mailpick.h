// The mail-folder chooser: lets the user pick one of his e-mail folders in a modal window of
// the desktop. The folders come from the Maildir stores under the host profile's MailRoot.
#pragma once

#include "platform/afx/String.h"

// Filled by BrowseMailFolder; the caller creates it with three empty strings and owns it.
struct MailFolderInfo {
    CString strFolderName;  // display name: "Inbox", "Sent", "Archive/2024"
    CString strEntryID;     // the folder inside its store: "INBOX", "INBOX.Archive.2024"
    CString strStoreID;     // the store: its folder's name under the mail root
};

extern "C" {
// Nonzero when the user chose a folder; then the three strings are filled, otherwise the
// record is left as it was.
int BrowseMailFolder(MailFolderInfo* info);
}
