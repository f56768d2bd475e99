// The shell's known folders, as drive paths of the Linux folders that play their part.
#pragma once

#include "HResult.h"
#include "WinTypes.h"

constexpr int CSIDL_PERSONAL = 0x0005;  // the user's documents
constexpr DWORD SHGFP_TYPE_CURRENT = 0;

// Fills `path` (MAX_PATH characters) with the folder. CSIDL_PERSONAL is $XDG_DOCUMENTS_DIR,
// else $HOME/Documents. E_FAIL (and an empty path) when that folder does not exist or its path
// does not fit; E_INVALIDARG for a folder we do not know.
HRESULT SHGetFolderPathW(HWND owner, int folder, HANDLE token, DWORD flags, LPWSTR path);
