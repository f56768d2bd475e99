// Known folders of the shell and COM start-up. The documents, Windows and Program Files folders
// lie on the system drive C: of the drive map, at fixed places: C:\Users\User\Documents,
// C:\Windows and C:\Program Files.
#pragma once

#include "WinTypes.h"

using HRESULT = LONG;
constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057);

constexpr int CSIDL_PERSONAL = 0x0005;
constexpr int CSIDL_WINDOWS = 0x0024;
constexpr int CSIDL_PROGRAM_FILES = 0x0026;
constexpr int CSIDL_FLAG_CREATE = 0x8000;
constexpr int CSIDL_FLAG_MASK = 0xFF00;

inline bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
inline bool FAILED(HRESULT hr) { return hr < 0; }

// Fills `path` (MAX_PATH characters) with the folder's drive path, without a trailing
// backslash. S_OK when the folder exists (CSIDL_FLAG_CREATE makes it, with its parents, when
// missing); E_FAIL and an empty path when it does not or drive C: is not mapped; E_INVALIDARG
// for a folder this system does not know.
HRESULT SHGetFolderPathW(HWND owner, int folder, HANDLE token, DWORD flags, LPWSTR path);

// COM needs no start-up here; the first call answers S_OK, later ones S_FALSE, as on Windows.
HRESULT OleInitialize(LPVOID reserved);
void OleUninitialize();
