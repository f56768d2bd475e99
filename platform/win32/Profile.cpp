#include "platform/win32/Profile.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32/DriveNamespace.h"
#include "platform/win32/LastError.h"
#include "platform/win32/ProfileFile.h"
#include "platform/win32/ProfileStore.h"
#include "platform/win32/ProfileTransaction.h"

namespace {

using win32::ProfileFile;

// Runs read on the file: the copy of this thread's open step on it, else the cached file. A
// file name that names no Linux file reads as a missing file.
// A lookup in a file that is cached and unchanged costs one stat: the path as written is tried
// before the name is looked up without regard to case.
template <typename Read>
auto ReadProfile(LPCWSTR fileName, Read read) {
    static const ProfileFile missing;
    const win32::DriveNamespace& drives = win32::DriveNamespace::Instance();
    const std::optional<std::string> exact = fileName ? drives.AsWritten(fileName) : std::nullopt;
    if (!exact) {
        return read(missing);
    }
    win32::ProfileStore& store = win32::ProfileStore::Instance();
    if (ProfileTransaction* step = ProfileTransaction::Active(*exact)) {
        return read(step->File());
    }
    // Held while its views are copied.
    if (const std::shared_ptr<const ProfileFile> file = store.Cached(*exact)) {
        return read(*file);
    }
    const std::optional<std::string> path = drives.Resolve(fileName);
    if (!path) {
        return read(missing);
    }
    if (ProfileTransaction* step = ProfileTransaction::Active(*path)) {
        return read(step->File());
    }
    const std::shared_ptr<const ProfileFile> file = store.Load(*path);
    return read(*file);
}

DWORD CopyText(std::wstring_view text, LPWSTR buffer, DWORD size) {
    const size_t count = std::min<size_t>(text.size(), size - 1);
    std::copy_n(text.begin(), count, buffer);
    buffer[count] = L'\0';
    return static_cast<DWORD>(count);
}

// Each name terminated, then one more zero (an empty list is two zeros). A list that does not fit
// is cut to size - 2 characters and still ends in two zeros; the result is then size - 2, as on
// Windows.
DWORD CopyList(const std::vector<std::wstring_view>& names, LPWSTR buffer, DWORD size) {
    if (names.empty()) {
        buffer[0] = L'\0';
        if (size >= 2) {
            buffer[1] = L'\0';
        }
        return 0;
    }
    std::wstring list;
    for (const std::wstring_view name : names) {
        list += name;
        list += L'\0';
    }
    if (list.size() + 1 <= size) {
        std::copy(list.begin(), list.end(), buffer);
        buffer[list.size()] = L'\0';
        return static_cast<DWORD>(list.size());
    }
    if (size < 2) {
        buffer[0] = L'\0';
        return 0;
    }
    std::copy_n(list.begin(), size - 2, buffer);
    buffer[size - 2] = L'\0';
    buffer[size - 1] = L'\0';
    return size - 2;
}

std::wstring_view TrimTrailingBlanks(std::wstring_view text) {
    while (!text.empty() && (text.back() == L' ' || text.back() == L'\t')) {
        text.remove_suffix(1);
    }
    return text;
}

// Leading sign and decimal digits; the rest is ignored. Wraps modulo 2^32 like the UINT result.
UINT ParseLeadingNumber(std::wstring_view text) {
    size_t i = 0;
    const bool isNegative = !text.empty() && text[0] == L'-';
    if (!text.empty() && (text[0] == L'-' || text[0] == L'+')) {
        ++i;
    }
    UINT number = 0;
    for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
        number = number * 10 + static_cast<UINT>(text[i] - L'0');
    }
    return isNegative ? 0u - number : number;
}

}  // namespace

DWORD GetPrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR defaultValue, LPWSTR buffer,
                               DWORD size, LPCWSTR fileName) {
    if (!buffer || size == 0) {
        return 0;
    }
    return ReadProfile(fileName, [&](const ProfileFile& file) {
        if (!section) {
            return CopyList(file.SectionNames(), buffer, size);
        }
        if (!key) {
            return CopyList(file.KeyNames(section), buffer, size);
        }
        if (const std::optional<std::wstring_view> value = file.Value(section, key)) {
            return CopyText(*value, buffer, size);
        }
        return CopyText(TrimTrailingBlanks(defaultValue ? defaultValue : L""), buffer, size);
    });
}

UINT GetPrivateProfileIntW(LPCWSTR section, LPCWSTR key, INT defaultValue, LPCWSTR fileName) {
    if (!section || !key) {
        return static_cast<UINT>(defaultValue);
    }
    return ReadProfile(fileName, [&](const ProfileFile& file) {
        const std::optional<std::wstring_view> value = file.Value(section, key);
        return value ? ParseLeadingNumber(*value) : static_cast<UINT>(defaultValue);
    });
}

BOOL WritePrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR value, LPCWSTR fileName) {
    // All null asks Windows to flush its cache; our writes are on disk when they return.
    if (!section && !key && !value) {
        return TRUE;
    }
    const std::optional<std::string> path =
        fileName ? win32::DriveNamespace::Instance().Resolve(fileName) : std::nullopt;
    ProfileTransaction* step = path ? ProfileTransaction::Active(*path) : nullptr;
    if (!section || !path) {
        SetLastError(path ? ERROR_INVALID_PARAMETER : ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    if (!ProfileFile::IsStorableSection(section) || (key && !ProfileFile::IsStorableKey(key)) ||
        (value && !ProfileFile::IsStorableValue(value))) {
        if (step) {
            step->Spoil(ERROR_INVALID_PARAMETER);
        }
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const auto edit = [&](ProfileFile& file) {
        if (!key) {
            return file.DeleteSection(section);
        }
        if (!value) {
            return file.DeleteKey(section, key);
        }
        return file.SetValue(section, key, value);
    };
    if (step) {
        return step->Edit(edit);
    }
    const DWORD error = win32::ProfileStore::Instance().Update(*path, edit);
    SetLastError(error);
    return error == ERROR_SUCCESS ? TRUE : FALSE;
}
