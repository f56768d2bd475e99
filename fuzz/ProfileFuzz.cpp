// Fuzz entry: a profile (INI) file's bytes, as host.ini and every settings file are read. Aborts
// when the bytes do not serialize back as they were, a listed entry cannot be read, or a write
// changes an entry other than its own.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "FuzzRequire.h"
#include "platform/win32/ProfileFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const win32::ProfileFile file = win32::ProfileFile::Parse(bytes);
    // Unedited, the bytes come back as they were; but an odd last byte of a UTF-16LE file (a cut
    // file), which is dropped.
    const bool cut = file.Encoding() == win32::TextEncoding::Utf16Le && bytes.size() % 2 == 1;
    Require(file.Serialize() == std::string(bytes.substr(0, bytes.size() - (cut ? 1 : 0))));
    for (std::wstring_view section : file.SectionNames()) {
        for (std::wstring_view key : file.KeyNames(section)) {
            Require(file.Value(section, key).has_value());
        }
    }

    // A write of one entry keeps every other entry as it read.
    constexpr std::wstring_view kSection = L"Fuzz";
    constexpr std::wstring_view kKey = L"Written";
    constexpr std::wstring_view kValue = L"a value";
    win32::ProfileFile edited = file;
    edited.SetValue(kSection, kKey, kValue);
    const std::optional<std::string> written = edited.Serialize();
    if (!written) {
        return 0;  // the file's single-byte encoding cannot hold the edit
    }
    const win32::ProfileFile reread = win32::ProfileFile::Parse(*written);
    Require(reread.Value(kSection, kKey) == std::optional<std::wstring_view>(kValue));
    for (std::wstring_view section : file.SectionNames()) {
        for (std::wstring_view key : file.KeyNames(section)) {
            // The written entry itself may be one of them, under another spelling of its names.
            const std::optional<std::wstring_view> now = reread.Value(section, key);
            Require(now == file.Value(section, key) || now == std::optional<std::wstring_view>(kValue));
        }
    }
    return 0;
}
