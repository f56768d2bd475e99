// File search, attributes, copy and delete, drives and free space, over the drive namespace.
// Paths are drive paths or Linux paths. A path that does not resolve behaves as a missing file.
#pragma once

#include <string>
#include <vector>

#include "WinTypes.h"

constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x01;
constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x02;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x20;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;

constexpr UINT DRIVE_UNKNOWN = 0;
constexpr UINT DRIVE_NO_ROOT_DIR = 1;
constexpr UINT DRIVE_REMOVABLE = 2;
constexpr UINT DRIVE_FIXED = 3;
constexpr UINT DRIVE_REMOTE = 4;
constexpr UINT DRIVE_CDROM = 5;

struct WIN32_FIND_DATAW {
    DWORD dwFileAttributes = 0;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh = 0;
    DWORD nFileSizeLow = 0;
    WCHAR cFileName[MAX_PATH] = {};
    WCHAR cAlternateFileName[14] = {};
};

// The first entry matching the pattern ("*" and "?" allowed in its last component, matched
// without regard to case); INVALID_HANDLE_VALUE when none. Creation time is the file system's
// birth time where it keeps one, else the modification time.
HANDLE FindFirstFileW(LPCWSTR pattern, WIN32_FIND_DATAW* data);
BOOL FindNextFileW(HANDLE find, WIN32_FIND_DATAW* data);
BOOL FindClose(HANDLE find);

// The read-only attribute is the owner's write permission.
DWORD GetFileAttributesW(LPCWSTR path);
BOOL SetFileAttributesW(LPCWSTR path, DWORD attributes);

BOOL CopyFileW(LPCWSTR existing, LPCWSTR target, BOOL failIfExists);
BOOL DeleteFileW(LPCWSTR path);
BOOL CreateDirectoryW(LPCWSTR path, void* security);
// Renames a file or folder; the new name is taken as written (a change of letter case only is a
// rename too). FALSE when the source is missing or another file has the new name.
BOOL MoveFileW(LPCWSTR existing, LPCWSTR target);

// "C:\" and the like; DRIVE_NO_ROOT_DIR for an unmapped drive.
UINT GetDriveTypeW(LPCWSTR root);
// Free space of the file system that holds the path, capped by the drive map's cap.
BOOL GetDiskFreeSpaceExW(LPCWSTR path, ULARGE_INTEGER* freeToCaller, ULARGE_INTEGER* total,
                         ULARGE_INTEGER* totalFree);

namespace win32 {
// Whether both paths name one existing file (one device and inode, links followed): two names
// of a file, in any letter case or through any drive, are one file.
bool IsSameFile(LPCWSTR a, LPCWSTR b);
// The names of the folder's subfolders that are not hidden, unsorted, as the file system gives
// them; empty for a folder that cannot be read. Costs one directory read: no file is examined
// unless the directory leaves its kind unsaid.
std::vector<std::wstring> VisibleSubfolders(LPCWSTR folder);
// Whether the folder has at least one such subfolder; stops at the first.
bool HasVisibleSubfolder(LPCWSTR folder);
}  // namespace win32
