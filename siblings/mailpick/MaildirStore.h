// The e-mail folders of a mail root: every folder directly under the root that is a Maildir
// (it has cur, new and tmp) is a store, named by its folder; the store's own Maildir is its
// "Inbox" (entry "INBOX"), and each Maildir++ subfolder ".A.B" inside it is folder "A/B" (entry
// "INBOX.A.B"). Anything else is skipped; an unreadable or missing root gives no folders.
#pragma once

#include <string>
#include <vector>

struct MailFolder {
    std::wstring storeId;
    std::wstring entryId;
    std::wstring displayName;
};

// Stores in name order, each store's Inbox first and then its folders in name order.
std::vector<MailFolder> ListMailFolders(const std::string& root);
// The chooser's text for a folder: "store: display name".
std::wstring MailFolderLabel(const MailFolder& folder);
