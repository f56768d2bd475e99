// The settings of one inbox folder as the inbox settings dialog fills and stores them.
#pragma once

#include "platform/afx/String.h"
#include "platform/win32/WinTypes.h"

struct InboxSettings {
    BOOL bAttachMail = FALSE;      // bring documents from an e-mail folder
    CString strMailFolder;         // its display name
    CString strMailFolderEntryID;  // as the mail-folder chooser gave it; empty keeps the stored one
    CString strMailFolderStoreID;  // likewise
    BOOL bAttachFolder = FALSE;    // bring documents from a fax or special folder
    CString strLocalFolder;        // that folder's path
    BOOL bDoDispatch = FALSE;      // classify the documents afterwards
};
