// The host's services, with the call shapes the library relies on. Strings are wide; a
// "buffer" is a caller-owned array of kQdcBufferSize characters that the caller clears. A call
// that fills a buffer writes at most 519 characters and the terminator; a result that does not
// fit leaves the buffer empty, so a shortened path never names another file.
//
// Everything is answered from the host profile (HostProfile): the string file, the drive map,
// the server's prefix and its local copies.
#pragma once

#include "platform/win32/WinTypes.h"

constexpr int kQdcBufferSize = 520;

extern "C" {

// The key's localized text from the string file, or the buffer left as it was.
int QDC_LoadStringFromFile(LPWSTR buffer, LPCWSTR section, LPCWSTR key, int reserved);
// A modal message box of the host; style 0 or MB_ICONEXCLAMATION. Returns the button's id.
int QDC_QDAfxMessageBox(LPCWSTR text, UINT style, int reserved1, int reserved2);
// Nonzero when the path lies on the host's server (it starts with the server prefix).
int QDC_IsFileInServer(LPCWSTR path);
// The path of the local copy of a server document; the buffer stays empty when none fits.
int QDC_ServerFileNameToLocalFileName(LPCWSTR serverPath, LPWSTR buffer, int reserved);

// Settings files of the host by identifier: 17 the inbox registry file (buffer of `size`
// characters). Returns the length written; 0 and an empty buffer for an unknown identifier.
int QDC_GetQDINIFileName(int id, LPWSTR buffer, int size);
// 18 the inbox limit file, 3 the voice settings file; 0 and an empty buffer otherwise.
int QDC_GetQDINIFileNameEx(int id, LPWSTR buffer);
// 1 when the path names an existing file or folder, else 0.
int QDC_IsFileExist(LPCWSTR path, int reserved);
// Nonzero when the folder exists and has a write permission.
int QDC_IsPathWriteable(LPCWSTR path);
// Nonzero when the host reads the file's format, told by its extension.
int QDC_IsSupportFormat(LPCWSTR path);
}
