// The registry subset the library reads: open a key, read a string value, close the key. The
// registry is a profile file (SetRegistryFile): one section per key path, named with the root
// key's name ("HKEY_LOCAL_MACHINE\Software\..."), one line per value, "@" naming the default
// (unnamed) value. A key exists when its section exists or a section lies below it. Reading only.
#pragma once

#include <string>

#include "WinTypes.h"

struct HKEY__;
using HKEY = HKEY__*;
using PHKEY = HKEY*;
using REGSAM = DWORD;
using LSTATUS = LONG;
using LPDWORD = DWORD*;
using LPBYTE = BYTE*;

#define HKEY_CLASSES_ROOT (reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000000)))
#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000001)))
#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000002)))

constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_READ = 0x20019;
constexpr DWORD REG_SZ = 1;

constexpr LONG ERROR_SUCCESS = 0;
constexpr LONG ERROR_FILE_NOT_FOUND = 2;
constexpr LONG ERROR_ACCESS_DENIED = 5;
constexpr LONG ERROR_INVALID_HANDLE = 6;
constexpr LONG ERROR_INVALID_PARAMETER = 87;
constexpr LONG ERROR_MORE_DATA = 234;

namespace win32 {
// The file that holds the registry (a Linux or drive path); empty: no keys exist.
void SetRegistryFile(const std::string& path);
}  // namespace win32

// ERROR_SUCCESS and a key to close with RegCloseKey, or ERROR_FILE_NOT_FOUND. Only read access
// is granted (anything else asked for gives ERROR_ACCESS_DENIED).
LSTATUS RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD options, REGSAM access, PHKEY result);
// Reads a string value (null or empty name: the default value) as REG_SZ, terminator included.
// With data null, only *dataSize is set. A buffer too small gives ERROR_MORE_DATA and the size
// needed; a missing value ERROR_FILE_NOT_FOUND.
LSTATUS RegQueryValueExW(HKEY key, LPCWSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data,
                         LPDWORD dataSize);
LSTATUS RegCloseKey(HKEY key);
