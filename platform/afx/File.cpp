/*
 * Reads and changes a file's status and moves files, for callers that name them by drive path.
 * Each operation first resolves the name to a real path, then mixes POSIX calls on that path with
 * the Win32-style calls that take the name as given. GetStatus answers failure with FALSE, while
 * SetStatus and Rename throw a CFileException whose cause is mostly translated from errno.
 */
#include "File.h"

#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "Exception.h"
#include "platform/win32/DriveNamespace.h"
#include "platform/win32/FileApi.h"

namespace {

// Several errors share one cause: a read-only file system (EROFS) and an existing target (EEXIST)
// both read as accessDenied. An errno without a case becomes genericException.
int CauseOf(int error) {
    switch (error) {
        case ENOENT:
            return CFileException::fileNotFound;
        case EACCES:
        case EPERM:
        case EROFS:
        case EEXIST:
            return CFileException::accessDenied;
        case ENOSPC:
            return CFileException::diskFull;
        case ENAMETOOLONG:
        case ENOTDIR:
            return CFileException::badPath;
        default:
            return CFileException::genericException;
    }
}

[[noreturn]] void Throw(int cause, LPCTSTR fileName) {
    throw CFileException(cause, CString(fileName));
}

}  // namespace

BOOL CFile::GetStatus(LPCTSTR fileName, CFileStatus& status) {
    if (fileName == nullptr) {
        return FALSE;
    }
    const auto real = win32::DriveNamespace::Instance().Resolve(fileName);
    struct stat st {};
    if (!real || stat(real->c_str(), &st) != 0) {
        return FALSE;
    }
    // status is first written here, after every failing return. Attributes that cannot be read
    // count as 0.
    const DWORD attributes = GetFileAttributesW(fileName);
    status.m_attribute = attributes == INVALID_FILE_ATTRIBUTES ? 0 : static_cast<BYTE>(attributes);
    status.m_mtime = CTime(st.st_mtime);
    status.m_atime = CTime(st.st_atime);
    status.m_ctime = CTime(st.st_mtime);
    status.m_size = static_cast<ULONGLONG>(st.st_size);
    status.m_szFullName = CString(fileName);
    return TRUE;
}

void CFile::SetStatus(LPCTSTR fileName, const CFileStatus& status) {
    const auto real =
        fileName != nullptr ? win32::DriveNamespace::Instance().Resolve(fileName) : std::nullopt;
    if (!real) {
        Throw(CFileException::badPath, fileName);
    }
    if (GetFileAttributesW(fileName) == INVALID_FILE_ATTRIBUTES) {
        Throw(CFileException::fileNotFound, fileName);
    }
    if (!SetFileAttributesW(fileName, status.m_attribute)) {
        Throw(CauseOf(errno), fileName);
    }
    // An m_mtime of 0 means not set, and both file times then stay. Otherwise utimes writes access
    // and modification time together, in whole seconds.
    if (status.m_mtime.GetTime() != 0) {
        const struct timeval times[2] = {{status.m_atime.GetTime(), 0},
                                         {status.m_mtime.GetTime(), 0}};
        if (utimes(real->c_str(), times) != 0) {
            Throw(CauseOf(errno), fileName);
        }
    }
}

void CFile::Rename(LPCTSTR oldName, LPCTSTR newName) {
    const auto& drives = win32::DriveNamespace::Instance();
    const auto from = oldName != nullptr ? drives.Resolve(oldName) : std::nullopt;
    const auto to = newName != nullptr ? drives.Resolve(newName) : std::nullopt;
    if (!from) {
        Throw(CFileException::badPath, oldName);
    }
    if (!to) {
        Throw(CFileException::badPath, newName);
    }
    struct stat st {};
    if (stat(from->c_str(), &st) != 0) {
        Throw(CauseOf(errno), oldName);
    }
    // POSIX rename would replace an existing target without a word, so one is refused beforehand.
    if (access(to->c_str(), F_OK) == 0) {
        Throw(CFileException::accessDenied, oldName);
    }
    if (std::rename(from->c_str(), to->c_str()) == 0) {
        return;
    }
    // EXDEV means the two paths lie on different file systems; any other error ends the move here.
    if (errno != EXDEV) {
        Throw(CauseOf(errno), oldName);
    }
    // Another file system: copy (which never leaves half a target), then remove the source.
    if (!CopyFileW(oldName, newName, TRUE)) {
        Throw(CFileException::genericException, oldName);
    }
    // If the source cannot be removed, the copy is deleted again so that one file remains. errno
    // is saved first because the second unlink may overwrite it.
    if (unlink(from->c_str()) != 0) {
        const int error = errno;
        unlink(to->c_str());
        Throw(CauseOf(error), oldName);
    }
}
