/*
 * Lists the mail folders kept as Maildir directories under a root. Each store yields its inbox
 * first and then its dotted subfolders, in sorted order. Filesystem errors are not reported; they
 * only leave entries out of the list.
 */
#include "MaildirStore.h"

#include <algorithm>
#include <filesystem>

#include "platform/win32/DriveNamespace.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kMaildirParts[] = {"cur", "new", "tmp"};
constexpr const wchar_t* kInboxEntry = L"INBOX";
constexpr const wchar_t* kInboxName = L"Inbox";

// All three parts must be directories; one that is missing or cannot be examined makes the answer
// false.
bool IsMaildir(const fs::path& folder) {
    std::error_code ec;
    return std::all_of(std::begin(kMaildirParts), std::end(kMaildirParts),
                       [&](const char* part) { return fs::is_directory(folder / part, ec); });
}

std::vector<std::string> SortedFolderNames(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_directory(ec)) {
            names.push_back(it->path().filename().string());
        }
    }
    // Directory iteration has no defined order, so sorting keeps the list the same from run to
    // run.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

std::vector<MailFolder> ListMailFolders(const std::string& root) {
    std::vector<MailFolder> folders;
    if (root.empty()) {
        return folders;
    }
    for (const std::string& store : SortedFolderNames(root)) {
        const fs::path storePath = fs::path(root) / store;
        if (store.empty() || store[0] == '.' || !IsMaildir(storePath)) {
            continue;
        }
        const std::wstring storeId = win32::Widen(store);
        // The store's own directory is its inbox.
        folders.push_back({storeId, kInboxEntry, kInboxName});
        for (const std::string& sub : SortedFolderNames(storePath)) {
            // Maildir++: ".A.B" is folder B inside A; "." alone or a trailing dot names nothing.
            if (sub.size() < 2 || sub[0] != '.' || sub.back() == '.' ||
                sub.find("..") != std::string::npos || !IsMaildir(storePath / sub)) {
                continue;
            }
            // The folder ".Work.Bills" is shown as "Work/Bills" and gets the entry id
            // "INBOX.Work.Bills".
            std::wstring display = win32::Widen(sub.substr(1));
            std::replace(display.begin(), display.end(), L'.', L'/');
            folders.push_back({storeId, std::wstring(kInboxEntry) + win32::Widen(sub), display});
        }
    }
    return folders;
}

// The chooser both shows this text and matches the agent's request against it, for example
// "office: Work/Bills".
std::wstring MailFolderLabel(const MailFolder& folder) {
    return folder.storeId + L": " + folder.displayName;
}
