/*
 * Answers the folder chooser's messages: it selects the initial folder, then on each change of
 * selection decides whether OK and the New Folder button are enabled. The test for protected
 * folders comes after the one for drive and write access, so it can withdraw OK but not grant it.
 */
#include "BrowseFolderCallback.h"

#include "platform/afx/FolderBrowser.h"
#include "platform/afx/WindowModel.h"
#include "platform/win32/FileApi.h"
#include "siblings/hostkit/Hostkit.h"

CString g_strWindowsDir;
CString g_strProgramFilesDir;

namespace {

constexpr int kLastStandardButtonId = IDCANCEL;
constexpr int kDriveRootLength = 3;

// The chooser's New Folder button: its first button that is neither OK nor Cancel.
HWND FindNewFolderButton(HWND chooser) {
    HWND button = nullptr;
    // Passing the last button back in makes the search continue behind it; OK is 1 and Cancel 2,
    // so the first id above 2 wins.
    while ((button = FindWindowExW(chooser, button, L"Button", nullptr)) != nullptr) {
        if (GetDlgCtrlID(button) > kLastStandardButtonId) {
            return button;
        }
    }
    return nullptr;
}

// An empty prefix matches nothing; otherwise a global not yet set would bar every folder.
bool StartsWith(const CString& text, const CString& prefix) {
    return !prefix.IsEmpty() && text.Left(prefix.GetLength()) == prefix;
}

}  // namespace

int BrowseFolderCallback(HWND hwnd, UINT message, LPARAM lParam, LPARAM data) {
    switch (message) {
        case BFFM_INITIALIZED:
            // TRUE says that data is a path string, not an item ID list.
            SendMessageW(hwnd, BFFM_SETSELECTIONW, TRUE, data);
            return 0;
        case BFFM_SELCHANGED: {
            HWND newFolder = FindNewFolderButton(hwnd);
            wchar_t path[MAX_PATH] = {};
            if (!SHGetPathFromIDListW(reinterpret_cast<LPCITEMIDLIST>(lParam), path)) {
                SendMessageW(hwnd, BFFM_ENABLEOK, 0, 0);
                EnableWindow(newFolder, FALSE);
                return 0;
            }
            const CString root = CString(path).Left(kDriveRootLength);
            const BOOL usable =
                QDC_IsPathWriteable(path) != 0 && GetDriveTypeW(root) != DRIVE_CDROM;
            SendMessageW(hwnd, BFFM_ENABLEOK, 0, usable);
            EnableWindow(newFolder, usable);
            // The globals are upper-cased, so the path must be too: C:\Windows\Temp becomes
            // C:\WINDOWS\TEMP and matches C:\WINDOWS.
            CString upper(path);
            upper.MakeUpper();
            // A plain prefix test: a sibling such as C:\WINDOWS2 is refused too.
            if (StartsWith(upper, g_strWindowsDir) || StartsWith(upper, g_strProgramFilesDir)) {
                SendMessageW(hwnd, BFFM_ENABLEOK, 0, 0);
            }
            return 0;
        }
        default:
            return 0;
    }
}
