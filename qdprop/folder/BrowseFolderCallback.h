// The folder chooser's callback for the fax or special folder: opens the chooser on the folder
// it is given and lets OK confirm only a writable file-system folder that is not on a CD-ROM
// drive and not under the Windows or Program Files folder.
#pragma once

#include "platform/afx/String.h"
#include "platform/win32/WinTypes.h"

// The upper-cased Windows and Program Files folders, empty at load; set by the inbox settings
// dialog before it runs the chooser, read by the callback. One chooser runs at a time.
extern CString g_strWindowsDir;
extern CString g_strProgramFilesDir;

// `data` is the initial folder's path (LPCWSTR) for BFFM_INITIALIZED. Always answers 0.
int BrowseFolderCallback(HWND hwnd, UINT message, LPARAM lParam, LPARAM data);
