// The shell's known folders, as drive paths of the Linux folders that play their part: the
// user's documents are $XDG_DOCUMENTS_DIR, else $HOME/Documents; the Windows and Program Files
// folders lie on the system drive C: of the drive map, as C:\Windows and C:\Program Files.
#pragma once

#include "HResult.h"
#include "WinTypes.h"

constexpr int CSIDL_PERSONAL = 0x0005;  // the user's documents
constexpr int CSIDL_WINDOWS = 0x0024;
constexpr int CSIDL_PROGRAM_FILES = 0x0026;
constexpr int CSIDL_FLAG_CREATE = 0x8000;  // make the folder, with its parents, when missing
constexpr int CSIDL_FLAG_MASK = 0xFF00;
constexpr DWORD SHGFP_TYPE_CURRENT = 0;

// Fills `path` (MAX_PATH characters) with the folder, without a final backslash. E_FAIL (and an
// empty path) when that folder does not exist (and could not be made), when drive C: is not
// mapped for the system folders, or when its path does not fit; E_INVALIDARG for a folder we do
// not know.
HRESULT SHGetFolderPathW(HWND owner, int folder, HANDLE token, DWORD flags, LPWSTR path);
