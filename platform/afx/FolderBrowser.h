// The shell's folder chooser: a modal window of the desktop with the instruction text, a folder
// tree, Make New Folder, OK and Cancel. The tree (TreeControl.h) holds "Computer" (a virtual
// folder with no file-system path) over every drive of the drive map, each named by its label
// ("System (C:)"; "Local Disk (C:)" without one); a folder lists its subfolders when it is first
// opened, and whether a folder has any is asked only when someone needs to know. A chosen
// folder is selected with the folders above it open (so its siblings show) and is opened itself.
// Make New Folder creates the folder in the selection and starts editing its name; F2 edits the
// selection's; a new name is checked as the file system takes names (FileNames.h) and must be no
// other file's of that folder; the folder is renamed on disk, or a message box says why not and
// the old name stays. The agent chooses with WM_AGENT_CHOOSE (a drive path, a Linux path, or
// "Computer"; a path that is no existing folder is not taken) and confirms with OK. The
// callback hears BFFM_INITIALIZED once the window stands and BFFM_SELCHANGED after every
// selection and after a rename of the selection or a folder above it; it may send
// BFFM_SETSELECTIONW and BFFM_ENABLEOK to the window it is given.
#pragma once

#include "platform/win32/WinTypes.h"
#include "platform/win32/WinUser.h"

// An item identifier list: here, the folder's drive path; empty for a virtual folder. Made by
// SHBrowseForFolderW, released with CoTaskMemFree.
struct _ITEMIDLIST;
using ITEMIDLIST = _ITEMIDLIST;
using LPITEMIDLIST = ITEMIDLIST*;
using LPCITEMIDLIST = const ITEMIDLIST*;
using PIDLIST_ABSOLUTE = ITEMIDLIST*;

using BFFCALLBACK = int (*)(HWND hwnd, UINT message, LPARAM lParam, LPARAM data);

struct BROWSEINFOW {
    HWND hwndOwner = nullptr;
    LPCITEMIDLIST pidlRoot = nullptr;  // only the desktop (null) is offered as the root
    LPWSTR pszDisplayName = nullptr;   // MAX_PATH characters: the chosen folder's name
    LPCWSTR lpszTitle = nullptr;       // the instruction text above the tree
    UINT ulFlags = 0;
    BFFCALLBACK lpfn = nullptr;
    LPARAM lParam = 0;  // handed to the callback
    int iImage = 0;
};

constexpr UINT BIF_RETURNONLYFSDIRS = 0x0001;  // OK only for a file-system folder
constexpr UINT BIF_NEWDIALOGSTYLE = 0x0040;

// Callback messages.
constexpr UINT BFFM_INITIALIZED = 1;
constexpr UINT BFFM_SELCHANGED = 2;  // lParam: the selection's LPCITEMIDLIST
// Messages to the chooser.
constexpr UINT BFFM_ENABLEOK = WM_USER + 101;       // lParam nonzero enables OK
constexpr UINT BFFM_SETSELECTIONW = WM_USER + 103;  // wParam TRUE: lParam is a path

// Control ids of the chooser window.
constexpr int kFolderBrowserTitleId = 14146;
constexpr int kFolderBrowserTreeId = 14145;
constexpr int kFolderBrowserNewFolderId = 14150;

// Runs the chooser; the chosen folder's list on OK, null when cancelled.
LPITEMIDLIST SHBrowseForFolderW(BROWSEINFOW* info);
// Copies the folder's path (MAX_PATH characters); FALSE and an empty path for a virtual
// folder or a path that does not fit.
BOOL SHGetPathFromIDListW(LPCITEMIDLIST list, LPWSTR path);
LPVOID CoTaskMemAlloc(size_t size);
void CoTaskMemFree(LPVOID memory);
