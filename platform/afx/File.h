// CFile's static file operations: a file's status (attributes, times, size), changing its
// attributes, and moving it. Paths are drive paths or Linux paths (DriveNamespace).
#pragma once

#include "String.h"
#include "Time.h"
#include "platform/win32/WinTypes.h"

struct CFileStatus {
    CTime m_ctime;
    CTime m_mtime;
    CTime m_atime;
    ULONGLONG m_size = 0;
    BYTE m_attribute = 0;  // the low byte of the file attributes (bit 1: read-only)
    CString m_szFullName;
};

class CFile {
public:
    // FALSE when the path names nothing; status is then left as it was.
    static BOOL GetStatus(LPCTSTR fileName, CFileStatus& status);
    // Sets the file's attributes to status.m_attribute (and its modification time when
    // m_mtime is set). Throws CFileException when the file is missing or cannot be changed.
    static void SetStatus(LPCTSTR fileName, const CFileStatus& status);
    // Moves a file; a move to another file system copies, then deletes the original. An
    // existing target is not replaced. Throws CFileException on failure, with the source left
    // where it was.
    static void Rename(LPCTSTR oldName, LPCTSTR newName);
};
