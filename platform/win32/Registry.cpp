/*
 * Answers registry reads from the sections of one profile file, whose path is held in
 * RegistryFile() and shared by the calls here. Opening a key joins the parent's path and the
 * subkey, checks the result against the file's section names, and allocates a handle that stores
 * just that path. Querying uses the path as the section name and reads the file through
 * GetPrivateProfileStringW at each call. Opened handles belong to the caller until RegCloseKey,
 * while root keys are fixed numbers with no object behind them.
 */
#include "Registry.h"

#include <cstring>
#include <string_view>
#include <vector>

#include "DriveNamespace.h"
#include "Profile.h"

// An open key is a heap object holding its full path. Root handles have this pointer type too but
// point at nothing, so RootName must be tried before any dereference.
struct HKEY__ {
    std::wstring path;  // the section name of the key
};

namespace {

constexpr const wchar_t* kDefaultValueName = L"@";

// A sentinel default tells a missing value from an empty one.
constexpr const wchar_t* kMissing = L"\x01";

struct RootKey {
    uintptr_t handle;
    const wchar_t* name;
};
// The numbers must match the HKEY_ macros in Registry.h: a root missing here would be dereferenced
// by KeyPath and deleted by RegCloseKey.
constexpr RootKey kRootKeys[] = {
    {0x80000000, L"HKEY_CLASSES_ROOT"},
    {0x80000001, L"HKEY_CURRENT_USER"},
    {0x80000002, L"HKEY_LOCAL_MACHINE"},
};

std::wstring& RegistryFile() {
    static std::wstring file;
    return file;
}

const wchar_t* RootName(HKEY key) {
    for (const RootKey& r : kRootKeys) {
        if (reinterpret_cast<uintptr_t>(key) == r.handle) {
            return r.name;
        }
    }
    return nullptr;
}

// The key's section name, or empty for a handle that is neither a root nor an open key.
std::wstring KeyPath(HKEY key) {
    if (key == nullptr) {
        return std::wstring();
    }
    if (const wchar_t* root = RootName(key)) {
        return root;
    }
    // Whatever is neither null nor a root is dereferenced, so it must come from RegOpenKeyExW and
    // not be closed yet.
    return key->path;
}

// A null section name asks for the names of all sections, each ended by a null, with one more null
// after the last.
std::vector<std::wstring> SectionNames() {
    if (RegistryFile().empty()) {
        return {};
    }
    std::vector<wchar_t> buffer(4096);
    for (;;) {
        const DWORD n =
            GetPrivateProfileStringW(nullptr, nullptr, L"", buffer.data(),
                                     static_cast<DWORD>(buffer.size()), RegistryFile().c_str());
        // A list cut short returns the buffer size less 2, so 4094 of 4096 means trying again with
        // 8192.
        if (n + 2 < buffer.size()) {
            break;
        }
        buffer.resize(buffer.size() * 2);
    }
    std::vector<std::wstring> names;
    for (const wchar_t* p = buffer.data(); *p != 0; p += std::wcslen(p) + 1) {
        names.emplace_back(p);
    }
    return names;
}

bool KeyExists(const std::wstring& path) {
    const std::wstring folded = win32::ToLowerCase(path);
    for (const std::wstring& name : SectionNames()) {
        const std::wstring n = win32::ToLowerCase(name);
        // The backslash test keeps the match on whole path parts: "HKEY_LOCAL_MACHINE\Soft" exists
        // through a section "HKEY_LOCAL_MACHINE\Soft\A", but not through
        // "HKEY_LOCAL_MACHINE\Software".
        if (n == folded || (n.size() > folded.size() && n.compare(0, folded.size(), folded) == 0 &&
                            n[folded.size()] == L'\\')) {
            return true;
        }
    }
    return false;
}

}  // namespace

namespace win32 {
void SetRegistryFile(const std::string& path) {
    RegistryFile() = Widen(path);
}
}  // namespace win32

LSTATUS RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD, REGSAM access, PHKEY result) {
    if (result == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    *result = nullptr;
    std::wstring path = KeyPath(key);
    if (path.empty()) {
        return ERROR_INVALID_HANDLE;
    }
    // Any subset of the KEY_READ bits passes, zero included; 0x20006 leaves 0x6 and is denied.
    if ((access & ~KEY_READ) != 0) {
        return ERROR_ACCESS_DENIED;
    }
    std::wstring_view sub = subKey != nullptr ? subKey : L"";
    while (!sub.empty() && sub.front() == L'\\') {
        sub.remove_prefix(1);
    }
    while (!sub.empty() && sub.back() == L'\\') {
        sub.remove_suffix(1);
    }
    // An empty subkey opens the same key again, as a separate handle that needs its own
    // RegCloseKey.
    if (!sub.empty()) {
        path += L'\\';
        path += sub;
    }
    if (!KeyExists(path)) {
        return ERROR_FILE_NOT_FOUND;
    }
    *result = new HKEY__{path};
    return ERROR_SUCCESS;
}

LSTATUS RegQueryValueExW(HKEY key, LPCWSTR valueName, LPDWORD, LPDWORD type, LPBYTE data,
                         LPDWORD dataSize) {
    const std::wstring path = KeyPath(key);
    if (path.empty()) {
        return ERROR_INVALID_HANDLE;
    }
    if (data != nullptr && dataSize == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    const wchar_t* name = valueName != nullptr && *valueName != 0 ? valueName : kDefaultValueName;
    std::vector<wchar_t> value(1024);
    for (;;) {
        const DWORD n =
            GetPrivateProfileStringW(path.c_str(), name, kMissing, value.data(),
                                     static_cast<DWORD>(value.size()), RegistryFile().c_str());
        // A value cut short returns the buffer size less 1, so 1023 of 1024 is read again with
        // 2048.
        if (n + 1 < value.size()) {
            value.resize(n);
            break;
        }
        value.resize(value.size() * 2);
    }
    // An empty stored value has size 0 and passes; only the one-character sentinel counts as
    // missing.
    if (RegistryFile().empty() || (value.size() == 1 && value[0] == kMissing[0])) {
        return ERROR_FILE_NOT_FOUND;
    }
    value.push_back(0);
    // Sizes are in bytes, and wchar_t has four on Linux: "abc" with its terminator needs 16.
    const DWORD needed = static_cast<DWORD>(value.size() * sizeof(wchar_t));
    if (type != nullptr) {
        *type = REG_SZ;
    }
    if (data == nullptr) {
        if (dataSize != nullptr) {
            *dataSize = needed;
        }
        return ERROR_SUCCESS;
    }
    if (*dataSize < needed) {
        *dataSize = needed;
        return ERROR_MORE_DATA;
    }
    std::memcpy(data, value.data(), needed);
    *dataSize = needed;
    return ERROR_SUCCESS;
}

LSTATUS RegCloseKey(HKEY key) {
    if (key == nullptr) {
        return ERROR_INVALID_HANDLE;
    }
    // Roots were never allocated and must not reach the delete.
    if (RootName(key) != nullptr) {
        return ERROR_SUCCESS;
    }
    delete key;
    return ERROR_SUCCESS;
}
