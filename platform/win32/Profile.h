// The profile (INI) file functions, with the documented Windows rules: section and key names
// match without regard to case and the first match wins; blanks around names and values are
// trimmed; one pair of surrounding quotes is removed from a value on read; results are cut to
// the buffer's size minus one and always terminated; a missing file, section or key gives the
// default. Paths are drive paths or Linux paths (DriveNamespace). Files are UTF-8, or UTF-16LE
// when they start with its byte order mark, and are written back in the form they were read.
//
// Beyond Windows: a write replaces the file atomically (temporary file, flush, rename) under a
// lock, so no reader sees half a file and a failed write leaves the old file as it was; parsed
// files are cached by (path, size, modification time). Only regular files of a bounded size
// are read (ProfileStore): anything else reads as a missing file and is not written. Inside a
// ProfileTransaction on the file, calls are served from the step's one copy of it.
#pragma once

#include "WinTypes.h"

// Copies the value (or the default, or "" for a null default) into the buffer; returns the
// number of characters copied, without the terminator. With a null section or key, lists the
// section names or the section's keys, each terminated, the list ending in an extra zero.
// The default loses its trailing blanks, as on Windows. A list that does not fit is cut, still
// ends in two zeros, and the result is size - 2. A null buffer or size 0 writes nothing and
// returns 0. Each name is listed once, as first spelled in the file.
DWORD GetPrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR defaultValue,
                               LPWSTR buffer, DWORD size, LPCWSTR fileName);

// The leading decimal number of the value (optional sign), or the default when the key is
// missing; a value with no digits gives 0. Quotes around the value are removed first; a number
// too large wraps modulo 2^32.
UINT GetPrivateProfileIntW(LPCWSTR section, LPCWSTR key, INT defaultValue, LPCWSTR fileName);

// Sets key = value in section, creating file and section as needed and keeping every other
// line, comment and the order. A null value deletes the key; a null key deletes the section.
// Returns FALSE (and leaves the file unchanged), with GetLastError saying why, when the file
// cannot be written, when it is read-only or no regular file, when a name or value would not
// read back as written (a line break, "=" in a key, an empty key, a key starting with ";" or
// "["), and when the file is read one character per byte and the write would make it read
// otherwise. All three null (the Windows cache flush) returns TRUE: every write is on disk when
// it returns (at the end of the step inside a ProfileTransaction).
BOOL WritePrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR value, LPCWSTR fileName);
