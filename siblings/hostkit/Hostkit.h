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

// Documents, their voice memos and the host's working files (HostkitDocuments.cpp).

// 1 when the path names an existing file (not a folder), else 0.
int QDC_IsFileExist(LPCWSTR path, int reserved);
// Nonzero when the host may write into the folder: it exists and has a write permission.
int QDC_IsPathWriteable(LPCWSTR path);
// Nonzero when the profile's [Host] SupportCategory / SupportVoiceMemo is nonzero.
int QDC_IsSupportCategory();
int QDC_IsSupportVoiceMemo();
// Property 21 of a document (kQdcPropertyVoiceMemo): the path of its voice memo: the file the
// host's catalogue names for the document, else one in the profile's memo folder under a name
// derived from the document's path without regard to case (MemoFile.h). Other properties
// leave the buffer as it was and answer 0.
int QDC_DBGetPropertyInfo(LPCWSTR localPath, int property, LPWSTR buffer, int size);
// The server memo of a server document: buffer 1 the folder of its local copy, buffer 2 the
// memo's file name, buffer 3 its full local path (the local copy's path with ".wav").
int QDC_GetServerAnnoWavFilePath(LPCWSTR serverPath, LPWSTR folder, LPWSTR name, LPWSTR path);
// Nonzero when the list file names the server path; with kQdcListVoiceMemo, the path of the
// document's server memo instead. Lines compare without regard to case.
int QDC_IsServerFileExistInListFile(LPCWSTR serverPath, int flags);
// Identifier 2 (kQdcWorkFolder): the folder of working files.
int QDC_GetQDFilePath(int id, LPWSTR buffer);
// Identifier 3 (kQdcVoiceSettingsFile): the voice settings file; 18: the inbox limit file.
int QDC_GetQDINIFileNameEx(int id, LPWSTR buffer);
// The file-name part of a path (after the last "\" or "/"), and the folder part (before it;
// a drive root keeps its "\").
int QDC_GetNoPathName(LPCWSTR path, LPWSTR buffer);
int QDC_GetPathName(LPCWSTR path, LPWSTR buffer);

// Inbox settings files and document formats (HostkitInbox.cpp).

// Identifier 17 (kQdcInboxRegistryFile): the inbox registry file, into a buffer of `size`
// characters. 0 and an empty buffer for another identifier.
int QDC_GetQDINIFileName(int id, LPWSTR buffer, int size);
// Nonzero when the host reads the file's format, told by its extension.
int QDC_IsSupportFormat(LPCWSTR path);
}

constexpr int kQdcPropertyVoiceMemo = 21;
constexpr int kQdcListVoiceMemo = 0x2000;
constexpr int kQdcWorkFolder = 2;
constexpr int kQdcVoiceSettingsFile = 3;
constexpr int kQdcInboxLimitFile = 18;
constexpr int kQdcInboxRegistryFile = 17;
