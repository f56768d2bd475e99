/*
 * Lets the user or the desktop's agent pick a folder from a tree of drives and folders, and hands
 * the choice back as an item list. Run builds the window, fills the tree and tells the caller's
 * callback of the start; then the modal loop runs until OK or Cancel. The tree is the only store
 * of the selection: paths are rebuilt from its items when needed, and subfolders are read from
 * disk as folders open. A changed selection first updates the buttons and then goes to the
 * callback, which may answer with messages that select another folder or enable OK.
 */
#include "FolderBrowser.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cwctype>
#include <optional>
#include <string>
#include <vector>

#include "Desktop.h"
#include "TreeControl.h"
#include "WindowOperator.h"
#include "Wnd.h"
#include "platform/win32/DriveNamespace.h"
#include "platform/win32/FileApi.h"
#include "platform/win32/FileNames.h"
#include "platform/win32/SystemTexts.h"

namespace {

// The virtual top of the tree, by the name scripts choose it by too.
constexpr const wchar_t* kComputer = L"Computer";
// The rects in kControls are laid out for this size: the right edges at 318 leave a margin of 12.
constexpr int kWidth = 330;
constexpr int kHeight = 380;

// One control of the window. Run adds WS_CHILD and WS_VISIBLE to the style, so the table leaves
// them out.
struct ControlSpec {
    int id;
    WindowClass cls;
    std::optional<win32::SystemText> text;  // none: empty
    DWORD style;
    RECT rect;
};
const ControlSpec kControls[] = {
    {kFolderBrowserTitleId, WindowClass::Static, std::nullopt, 0, {12, 10, 318, 46}},
    {kFolderBrowserTreeId,
     WindowClass::TreeView,
     std::nullopt,
     TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_EDITLABELS | TVS_SHOWSELALWAYS |
         WS_BORDER | WS_VSCROLL | WS_TABSTOP,
     {12, 50, 318, 326}},
    {kFolderBrowserNewFolderId,
     WindowClass::Button,
     win32::SystemText::MakeNewFolder,
     BS_PUSHBUTTON | WS_TABSTOP,
     {12, 340, 122, 363}},
    {IDOK, WindowClass::Button, win32::SystemText::Ok, BS_DEFPUSHBUTTON | WS_TABSTOP, {158, 340, 233, 363}},
    {IDCANCEL, WindowClass::Button, win32::SystemText::Cancel, BS_PUSHBUTTON | WS_TABSTOP, {243, 340, 318, 363}},
};

// An item list here is just a null-terminated wide path behind the ITEMIDLIST type. MakeList
// writes that form, and a list from elsewhere must have it too.
wchar_t* PathOf(LPCITEMIDLIST list) {
    return reinterpret_cast<wchar_t*>(const_cast<ITEMIDLIST*>(list));
}

// The list holds the path and its terminator: "C:\Inbox" has 8 characters and takes 9. An empty
// path still gives a list, not null; null means that the allocation failed. Whoever receives it
// frees it with CoTaskMemFree.
LPITEMIDLIST MakeList(const std::wstring& path) {
    auto* list = static_cast<wchar_t*>(CoTaskMemAlloc((path.size() + 1) * sizeof(wchar_t)));
    if (list == nullptr) {
        return nullptr;
    }
    std::wmemcpy(list, path.c_str(), path.size() + 1);
    return reinterpret_cast<LPITEMIDLIST>(list);
}

bool IsFolder(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The result is three characters long, and CanonicalFolder and SelectPath count on the names
// starting at index 3.
std::wstring DriveRoot(wchar_t letter) {
    return std::wstring(1, letter) + L":\\";
}

// The folder's drive path as the file system spells it ("C:\QDProp\Inbox"), or empty when the
// text names no existing folder. A Linux path is taken on the drive that holds it.
std::wstring CanonicalFolder(const std::wstring& text) {
    std::wstring path = !text.empty() && text[0] == L'/'
                            ? win32::DriveNamespace::Instance().ToDrivePath(win32::Narrow(text))
                            : text;
    // Text without a drive letter and colon is turned down here, which covers relative names and
    // empty text.
    if (path.size() < 2 || path[1] != L':') {
        return std::wstring();
    }
    // The letter is made upper case because SelectPath compares it with the drive items' values,
    // 'A' to 'Z'.
    const wchar_t letter = static_cast<wchar_t>(std::towupper(path[0]));
    const win32::Drive* drive = win32::DriveNamespace::Instance().Find(letter);
    const auto real = win32::DriveNamespace::Instance().Resolve(path);
    // The real path must begin with the drive's root, since the next step cuts off that many
    // characters. drive and real are tested before they are used.
    if (drive == nullptr || !real || !IsFolder(path) ||
        real->compare(0, drive->root.size(), drive->root) != 0) {
        return std::wstring();
    }
    // With the root "/srv/c", the real path "/srv/c/QDProp/Inbox" leaves "/QDProp/Inbox", and the
    // result is "C:\QDProp\Inbox". The root itself leaves nothing and gives "C:\".
    std::string rest = real->substr(drive->root.size());
    while (!rest.empty() && rest.front() == '/') {
        rest.erase(0, 1);
    }
    while (!rest.empty() && rest.back() == '/') {
        rest.pop_back();
    }
    std::wstring result = DriveRoot(letter) + win32::Widen(rest);
    std::replace(result.begin() + 3, result.end(), L'/', L'\\');
    return result;
}

// The drive as the tree names it: its label, else its kind, and its letter ("System (C:)").
std::wstring DriveText(const win32::Drive& drive) {
    // Without a label, any type other than CdRom takes the local disk's words.
    const std::wstring name =
        !drive.label.empty() ? drive.label
        : drive.type == win32::DriveType::CdRom ? win32::SystemTextOf(win32::SystemText::CdDrive)
                                                : win32::SystemTextOf(win32::SystemText::LocalDisk);
    return name + L" (" + std::wstring(1, drive.letter) + L":)";
}

// Replaces the first mark only; text without the mark comes back unchanged.
std::wstring Replace(std::wstring text, const wchar_t* mark, const std::wstring& value) {
    if (const size_t at = text.find(mark); at != std::wstring::npos) {
        text.replace(at, std::wcslen(mark), value);
    }
    return text;
}

// The chooser's words for a name the file system would refuse.
win32::SystemText RefusalText(win32::NameProblem problem) {
    switch (problem) {
        case win32::NameProblem::Empty:
            return win32::SystemText::NameEmpty;
        case win32::NameProblem::ReservedCharacter:
            return win32::SystemText::NameReservedCharacter;
        case win32::NameProblem::DotName:
            return win32::SystemText::NameDots;
        case win32::NameProblem::TrailingDotOrSpace:
            return win32::SystemText::NameTrailingDotOrSpace;
        case win32::NameProblem::DeviceName:
            return win32::SystemText::NameDevice;
        case win32::NameProblem::Taken:
            return win32::SystemText::NameTaken;
        case win32::NameProblem::TooLong:
            return win32::SystemText::NameTooLong;
    }
    // Reached only for a value that has no case above.
    return win32::SystemText::RenameFailed;
}

// What an item of the tree is, by its value: "Computer", a drive (its letter) or a folder.
constexpr LPARAM kComputerItem = 1;
// Folders carry the value 0 and "Computer" 1, so neither can be mistaken for a letter, which runs
// from 65 to 90.
bool IsDriveItem(LPARAM value) { return value >= L'A' && value <= L'Z'; }

// The chooser window's object: the tree of folders, the caller's callback, the buttons' rules.
class CFolderBrowserWnd : public CWnd {
  public:
    // The structure is copied, but the title, the display name buffer and the callback's data it
    // points to stay the caller's and must last until Run returns.
    explicit CFolderBrowserWnd(const BROWSEINFOW& info) : m_info(info) {}

    // Shows the chooser until it is closed. Returns a new list that the caller frees, or null when
    // it was cancelled or memory ran out.
    LPITEMIDLIST Run() {
        HWND hwnd = CreateWindowRecord(WindowClass::Dialog, nullptr, 0,
                                       win32::SystemTextOf(win32::SystemText::BrowseForFolder),
                                       WS_VISIBLE, {150, 100, 150 + kWidth, 100 + kHeight});
        hwnd->templateName = L"BrowseForFolder";
        for (const ControlSpec& c : kControls) {
            CreateWindowRecord(c.cls, hwnd, c.id, c.text ? win32::SystemTextOf(*c.text) : L"",
                               WS_CHILD | WS_VISIBLE | c.style, c.rect);
        }
        // Attach comes before FillRoots because Tree() finds the tree through m_hWnd.
        Attach(hwnd);
        ::SetWindowTextW(::GetDlgItem(hwnd, kFolderBrowserTitleId),
                         m_info.lpszTitle != nullptr ? m_info.lpszTitle : L"");
        // m_bStarted is still false here, so selecting "Computer" sets the buttons without calling
        // the callback.
        FillRoots();
        m_bStarted = true;  // the callback hears of selections from its BFFM_INITIALIZED on
        ::SetFocus(Tree());
        Callback(BFFM_INITIALIZED, 0);
        // A callback that chose a folder during BFFM_INITIALIZED has already heard of it;
        // otherwise it is told of the initial selection now.
        if (!m_bNotified) {
            NotifySelection();
        }
        const INT_PTR result = CDesktop::Instance().RunModal(hwnd);
        // The path and the display name are read before DestroyWindow, while the tree's items
        // still exist. If OK was allowed on "Computer", the path is empty and the list is not
        // null, but SHGetPathFromIDListW answers FALSE for it.
        const std::wstring selection = SelectionPath();
        LPITEMIDLIST chosen = result == IDOK ? MakeList(selection) : nullptr;
        if (chosen != nullptr && m_info.pszDisplayName != nullptr) {
            const std::wstring name = DisplayName(TreeSelection(Tree()));
            // The caller's buffer must hold MAX_PATH characters. A longer name is cut so that the
            // terminator still fits.
            const size_t n = std::min(name.size(), static_cast<size_t>(MAX_PATH - 1));
            std::wmemcpy(m_info.pszDisplayName, name.c_str(), n);
            m_info.pszDisplayName[n] = 0;
        }
        ::DestroyWindow(hwnd);
        return chosen;
    }

  protected:
    LRESULT OnSetSelection(WPARAM wParam, LPARAM lParam) {
        if (lParam == 0) {
            return FALSE;
        }
        // wParam tells what lParam points to: nonzero for a path string, 0 for an item list.
        const std::wstring wanted = wParam != 0 ? reinterpret_cast<LPCWSTR>(lParam)
                                                : PathOf(reinterpret_cast<LPCITEMIDLIST>(lParam));
        const std::wstring folder = CanonicalFolder(wanted);
        // Empty text is a valid wish and selects "Computer"; other text that names no folder is
        // refused and the selection stays.
        if (folder.empty() && !wanted.empty()) {
            return FALSE;
        }
        return SelectPath(folder) ? TRUE : FALSE;
    }
    // The callback's own say on OK. It holds until the next UpdateButtons, which sets the button
    // anew.
    LRESULT OnEnableOK(WPARAM, LPARAM lParam) {
        ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), lParam != 0);
        return 0;
    }
    // Choosing a folder only selects it, and the window stays open until OK is pressed. A null
    // lParam cancels the chooser.
    LRESULT OnAgentChoose(WPARAM, LPARAM lParam) {
        if (lParam == 0) {
            ::EndDialog(m_hWnd, IDCANCEL);
            return TRUE;
        }
        const std::wstring wanted = reinterpret_cast<LPCWSTR>(lParam);
        // "Computer" is tested first because CanonicalFolder would refuse it for want of a drive
        // letter.
        if (win32::EqualsNoCase(wanted, kComputer)) {
            SelectPath(std::wstring());
            return TRUE;
        }
        const std::wstring folder = CanonicalFolder(wanted);
        if (folder.empty() || !SelectPath(folder)) {
            return kChooseNotListed;
        }
        return TRUE;
    }
    void OnSelChanged(NMHDR*, LRESULT*) {
        // The buttons come first, so that a BFFM_ENABLEOK sent by the callback is not overwritten.
        UpdateButtons();
        if (m_bStarted) {
            NotifySelection();
        }
    }
    // A folder lists its subfolders the first time it opens.
    void OnItemExpanding(NMHDR* header, LRESULT*) {
        const auto* nm = reinterpret_cast<NMTREEVIEWW*>(header);
        // Closing a folder needs no listing, and the drives under "Computer" were already put
        // there by FillRoots.
        if (nm->action == TVE_EXPAND && nm->itemNew.lParam != kComputerItem) {
            ListSubfolders(nm->itemNew.hItem);
        }
    }
    void OnGetDispInfo(NMHDR* header, LRESULT*) {
        // Answers for items inserted with I_CHILDRENCALLBACK. It only looks for a visible
        // subfolder, so an item can show its button without its subfolders being added to the
        // tree.
        auto* info = reinterpret_cast<NMTVDISPINFOW*>(header);
        if ((info->item.mask & TVIF_CHILDREN) != 0) {
            info->item.cChildren =
                win32::HasVisibleSubfolder(PathOfItem(info->item.hItem).c_str()) ? 1 : 0;
        }
    }
    // "Computer" and the drives keep their names.
    void OnBeginLabelEdit(NMHDR* header, LRESULT* answer) {
        // TRUE refuses the edit. Folders have the value 0, so they alone can be renamed.
        const auto* info = reinterpret_cast<NMTVDISPINFOW*>(header);
        *answer = info->item.lParam != 0 ? TRUE : FALSE;
    }
    // The new name is checked as the file system would take it and given to the folder on
    // disk; a name refused is said in a message box and the old one stays.
    void OnEndLabelEdit(NMHDR* header, LRESULT* answer) {
        // The answer starts as FALSE, so every early return below keeps the old text.
        const auto* info = reinterpret_cast<NMTVDISPINFOW*>(header);
        *answer = FALSE;
        HTREEITEM item = info->item.hItem;
        // A null pszText means that the edit was cancelled. The handle is checked against the tree
        // before the code reads through it.
        if (info->item.pszText == nullptr || !IsTreeItem(Tree(), item)) {
            return;
        }
        const std::wstring name = info->item.pszText;
        const std::wstring old = PathOfItem(item);
        if (name == item->text) {
            return;
        }
        const std::wstring parent = PathOfItem(item->parent);
        std::optional<win32::SystemText> refusal;
        // The folder on disk is moved only when the name check found no problem, so either failure
        // leaves the tree's text as it was.
        if (const auto problem = win32::CheckNewName(parent, name, old); problem) {
            refusal = RefusalText(*problem);
        } else if (!MoveFileW(old.c_str(), win32::ChildPath(parent, name).c_str())) {
            refusal = win32::SystemText::RenameFailed;
        }
        if (refusal) {
            const std::wstring text = Replace(Replace(win32::SystemTextOf(*refusal), L"%1", name),
                                              L"%2", win32::kReservedNameCharacters);
            CDesktop::Instance().MessageBox(text.c_str(), WindowText(m_hWnd).c_str(),
                                            MB_ICONEXCLAMATION);
            return;
        }
        // The new text stands before the callback hears the selection's new path.
        TVITEMW tv;
        // Only the text is set; the item's value and children stay as they are.
        tv.mask = TVIF_TEXT;
        tv.hItem = item;
        tv.pszText = const_cast<LPWSTR>(name.c_str());
        ::SendMessageW(Tree(), TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&tv));
        *answer = TRUE;
        // Paths are built from the items' texts, so renaming a folder also changes the path of a
        // selection below it. With "C:\Inbox\May" selected, renaming "Inbox" to "Old" makes the
        // selection "C:\Old\May", and the callback must hear that.
        HTREEITEM selected = TreeSelection(Tree());
        if (selected == item || IsTreeItemBelow(selected, item)) {
            UpdateButtons();
            NotifySelection();
        }
    }
    // Makes "New Folder" (or "New Folder (2)", ...) in the selected folder, selects it and has
    // the person name it in place.
    void OnNewFolder() {
        // The parent is opened before the folder is made, so a listing caused by that cannot
        // already hold the new folder, and InsertItem adds it once.
        HTREEITEM parent = TreeSelection(Tree());
        const std::wstring folder = PathOfItem(parent);
        if (folder.empty()) {
            return;
        }
        ::SendMessageW(Tree(), TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(parent));
        const std::wstring newFolder = win32::SystemTextOf(win32::SystemText::NewFolder);
        std::wstring name = newFolder;
        // Anything of that name counts as taken, a file too. If "New Folder" and "New Folder (2)"
        // exist, the loop tries 2, then 3, and stops at "New Folder (3)".
        for (int n = 2; GetFileAttributesW(win32::ChildPath(folder, name).c_str()) != INVALID_FILE_ATTRIBUTES;
             ++n) {
            name = newFolder + L" (" + std::to_wstring(n) + L")";
        }
        // On failure the tree is left without a new item.
        if (!CreateDirectoryW(win32::ChildPath(folder, name).c_str(), nullptr)) {
            return;
        }
        // The new folder is empty, so its child count is given as 0 and not asked for. It is
        // selected under this first name, and OnEndLabelEdit reports the path again if the person
        // changes it.
        HTREEITEM item = InsertItem(parent, name, 0, TVI_SORT, 0);
        ::SendMessageW(Tree(), TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
        ::SendMessageW(Tree(), TVM_EDITLABELW, 0, reinterpret_cast<LPARAM>(item));
    }
    // Only ends the modal loop; Run then reads the selection from the tree.
    void OnOK() { ::EndDialog(m_hWnd, IDOK); }
    void OnCancel() { ::EndDialog(m_hWnd, IDCANCEL); }

    DECLARE_MESSAGE_MAP()

  private:
    HWND Tree() const { return ::GetDlgItem(m_hWnd, kFolderBrowserTreeId); }

    // The folder's drive path, from its drive and the names above it; empty for "Computer".
    static std::wstring PathOfItem(HTREEITEM item) {
        // Climbs from the item to its drive, then joins the names in reverse. For Inbox under
        // QDProp on C, names holds Inbox and QDProp, and the path grows from "C:\" to "C:\QDProp"
        // to "C:\QDProp\Inbox". The drive adds its letter, since its text is only a label.
        std::vector<const std::wstring*> names;
        for (; item != nullptr && !IsDriveItem(item->lParam); item = item->parent) {
            if (item->lParam == kComputerItem) {
                return std::wstring();
            }
            names.push_back(&item->text);
        }
        // A null item, or a chain that never meets a drive, has no path.
        if (item == nullptr) {
            return std::wstring();
        }
        std::wstring path = DriveRoot(static_cast<wchar_t>(item->lParam));
        for (auto it = names.rbegin(); it != names.rend(); ++it) {
            path = win32::ChildPath(path, **it);
        }
        return path;
    }

    // A drive is named by its root, such as "C:\", and not by the label shown in the tree. No
    // selection counts as "Computer".
    static std::wstring DisplayName(HTREEITEM item) {
        if (item == nullptr || item->lParam == kComputerItem) {
            return kComputer;
        }
        return IsDriveItem(item->lParam) ? DriveRoot(static_cast<wchar_t>(item->lParam)) : item->text;
    }

    std::wstring SelectionPath() const { return PathOfItem(TreeSelection(Tree())); }

    // A null parent puts the item at the top. By default the tree asks OnGetDispInfo whether the
    // item has children, so the disk is not searched at insertion.
    HTREEITEM InsertItem(HTREEITEM parent, const std::wstring& text, LPARAM value,
                         HTREEITEM after, int children = I_CHILDRENCALLBACK) {
        TVINSERTSTRUCTW insert;
        insert.hParent = parent != nullptr ? parent : TVI_ROOT;
        insert.hInsertAfter = after;
        insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_CHILDREN;
        insert.item.pszText = const_cast<LPWSTR>(text.c_str());
        insert.item.lParam = value;
        insert.item.cChildren = children;
        return reinterpret_cast<HTREEITEM>(
            ::SendMessageW(Tree(), TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
    }

    // "Computer", open, over every drive of the map, selected until the callback chooses.
    void FillRoots() {
        // The child count of 1 is given outright, because "Computer" has no path that
        // OnGetDispInfo could look up.
        HTREEITEM computer = InsertItem(nullptr, kComputer, kComputerItem, TVI_LAST, 1);
        // Going through the letters in order and adding each drive last keeps the drives in letter
        // order. The letter is also the item's value.
        for (wchar_t letter = L'A'; letter <= L'Z'; ++letter) {
            if (const win32::Drive* drive = win32::DriveNamespace::Instance().Find(letter);
                drive != nullptr) {
                InsertItem(computer, DriveText(*drive), letter, TVI_LAST);
            }
        }
        ::SendMessageW(Tree(), TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(computer));
        ::SendMessageW(Tree(), TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(computer));
    }

    // The folder's subfolders in name order, each asked about its own only when shown. Those
    // already in the tree (a path chosen before the folder opened) stay as they are.
    void ListSubfolders(HTREEITEM item) {
        std::vector<std::wstring> names = win32::VisibleSubfolders(PathOfItem(item).c_str());
        win32::SortNamesNoCase(names);
        // Names are compared in lower case, so a folder inserted with other capitals is not listed
        // twice.
        std::vector<std::wstring> present;
        for (HTREEITEM kid : item->kids) {
            present.push_back(win32::ToLowerCase(kid->text));
        }
        for (const std::wstring& name : names) {
            if (!present.empty() && std::find(present.begin(), present.end(),
                                              win32::ToLowerCase(name)) != present.end()) {
                continue;
            }
            // When the folder had no items, the sorted names can simply be appended. Otherwise
            // each new one has to be sorted in among those already there.
            InsertItem(item, name, 0, present.empty() ? TVI_LAST : TVI_SORT);
        }
    }

    // Looks at the direct children only, ignoring case; null when none has the name.
    HTREEITEM FindChild(HTREEITEM parent, const std::wstring& name) const {
        for (HTREEITEM kid : parent->kids) {
            if (win32::EqualsNoCase(kid->text, name)) {
                return kid;
            }
        }
        return nullptr;
    }

    // Selects a folder (empty: "Computer") with the folders above it open, and opens it; the
    // callback hears the selection also when it was already selected. False when the folder is
    // on no drive of the tree.
    bool SelectPath(const std::wstring& folder) {
        // Expects a path as CanonicalFolder returns it, with an upper-case letter and single
        // backslashes. The first top item is "Computer", which FillRoots inserted.
        const std::vector<HTREEITEM>& top = TreeTopItems(Tree());
        if (top.empty()) {
            return false;
        }
        HTREEITEM item = top.front();
        if (!folder.empty()) {
            item = nullptr;
            for (HTREEITEM drive : top.front()->kids) {
                if (drive->lParam == static_cast<LPARAM>(folder[0])) {
                    item = drive;
                }
            }
            // Goes down one name at a time. In "C:\QDProp\Inbox" start is 3 and end 9 for
            // "QDProp", then 10 and 15 for "Inbox"; start becomes 16 and the loop ends. "C:\" has
            // length 3, so the loop is skipped and the drive itself is chosen.
            for (size_t start = 3; item != nullptr && start < folder.size();) {
                size_t end = folder.find(L'\\', start);
                if (end == std::wstring::npos) {
                    end = folder.size();
                }
                const std::wstring name = folder.substr(start, end - start);
                ::SendMessageW(Tree(), TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item));
                HTREEITEM kid = FindChild(item, name);
                // A hidden folder is not listed, but may be chosen.
                item = kid != nullptr ? kid : InsertItem(item, name, 0, TVI_SORT);
                start = end + 1;
            }
            // No drive item carries the path's letter.
            if (item == nullptr) {
                return false;
            }
        }
        // This must be read before the selection message below, after which it would tell nothing.
        // Selecting the current item again changes nothing, so no TVN_SELCHANGED can be counted
        // on, and the buttons and the callback are served by hand.
        const bool already = TreeSelection(Tree()) == item;
        ::SendMessageW(Tree(), TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
        ::SendMessageW(Tree(), TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item));
        if (already) {
            UpdateButtons();
            NotifySelection();
        }
        return true;
    }

    // OK takes a file-system folder (unless any is allowed); New Folder needs one. The
    // callback may decide otherwise when it hears the selection.
    void UpdateButtons() {
        // Only "Computer" or no selection gives an empty path. OK is then enabled only if
        // BIF_RETURNONLYFSDIRS is not set.
        const bool hasPath = !SelectionPath().empty();
        ::EnableWindow(::GetDlgItem(m_hWnd, IDOK),
                       hasPath || (m_info.ulFlags & BIF_RETURNONLYFSDIRS) == 0);
        ::EnableWindow(::GetDlgItem(m_hWnd, kFolderBrowserNewFolderId), hasPath);
    }

    void NotifySelection() {
        // Set before the call, so that Run can see that the callback has heard a selection.
        m_bNotified = true;
        // The list lives only for the length of the call, so the callback must copy what it wants
        // to keep. Each call makes its own list, so a callback that selects another folder from
        // inside does not disturb the outer one.
        LPITEMIDLIST list = MakeList(SelectionPath());
        Callback(BFFM_SELCHANGED, reinterpret_cast<LPARAM>(list));
        CoTaskMemFree(list);
    }

    void Callback(UINT message, LPARAM lParam) {
        // A callback is optional, and none is called once the window is gone. The last argument
        // hands back the caller's own value from BROWSEINFOW.
        if (m_info.lpfn != nullptr && ::IsWindow(m_hWnd)) {
            m_info.lpfn(m_hWnd, message, lParam, m_info.lParam);
        }
    }

    BROWSEINFOW m_info;
    bool m_bStarted = false;
    bool m_bNotified = false;
};

// The two BFFM messages are the callback's way back into the window, and WM_AGENT_CHOOSE is the
// agent's. The tree's notifications are matched by code and control id.
BEGIN_MESSAGE_MAP(CFolderBrowserWnd, CWnd)
ON_MESSAGE(BFFM_SETSELECTIONW, &CFolderBrowserWnd::OnSetSelection)
ON_MESSAGE(BFFM_ENABLEOK, &CFolderBrowserWnd::OnEnableOK)
ON_MESSAGE(WM_AGENT_CHOOSE, &CFolderBrowserWnd::OnAgentChoose)
ON_NOTIFY(TVN_SELCHANGEDW, kFolderBrowserTreeId, &CFolderBrowserWnd::OnSelChanged)
ON_NOTIFY(TVN_ITEMEXPANDINGW, kFolderBrowserTreeId, &CFolderBrowserWnd::OnItemExpanding)
ON_NOTIFY(TVN_GETDISPINFOW, kFolderBrowserTreeId, &CFolderBrowserWnd::OnGetDispInfo)
ON_NOTIFY(TVN_BEGINLABELEDITW, kFolderBrowserTreeId, &CFolderBrowserWnd::OnBeginLabelEdit)
ON_NOTIFY(TVN_ENDLABELEDITW, kFolderBrowserTreeId, &CFolderBrowserWnd::OnEndLabelEdit)
ON_BN_CLICKED(kFolderBrowserNewFolderId, &CFolderBrowserWnd::OnNewFolder)
ON_BN_CLICKED(IDOK, &CFolderBrowserWnd::OnOK)
ON_BN_CLICKED(IDCANCEL, &CFolderBrowserWnd::OnCancel)
END_MESSAGE_MAP()

}  // namespace

// Returns when the chooser has closed. A list it returns belongs to the caller, who frees it with
// CoTaskMemFree.
LPITEMIDLIST SHBrowseForFolderW(BROWSEINFOW* info) {
    if (info == nullptr) {
        return nullptr;
    }
    CFolderBrowserWnd browser(*info);
    return browser.Run();
}

BOOL SHGetPathFromIDListW(LPCITEMIDLIST list, LPWSTR path) {
    if (path == nullptr) {
        return FALSE;
    }
    // The buffer is emptied first, so a failure below leaves an empty string in it.
    path[0] = 0;
    if (list == nullptr) {
        return FALSE;
    }
    const wchar_t* stored = PathOf(list);
    const size_t n = std::wcslen(stored);
    // An empty path stands for "Computer", which is no folder on disk. A path must be shorter than
    // MAX_PATH to leave room for its terminator.
    if (n == 0 || n >= MAX_PATH) {
        return FALSE;
    }
    std::wmemcpy(path, stored, n + 1);
    return TRUE;
}

// Plain malloc, so memory from here must go back through CoTaskMemFree, which is plain free; a
// null pointer may be passed there.
LPVOID CoTaskMemAlloc(size_t size) {
    return std::malloc(size);
}

void CoTaskMemFree(LPVOID memory) {
    std::free(memory);
}
