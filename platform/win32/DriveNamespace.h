// Windows drive paths over the Linux file system. Z: is "/"; other letters come from the drive
// map that the host configures, and shares (below) give relative paths of another machine a
// place. A component that does not exist as written is matched without
// regard to case, as on Windows; the rest of the path is kept as written, so a path to a file
// that is still to be created resolves too.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "WinTypes.h"

namespace win32 {

enum class DriveType { Fixed, CdRom };

struct Drive {
    wchar_t letter = L'C';               // upper case
    std::string root;                    // Linux directory, absolute
    DriveType type = DriveType::Fixed;
    std::optional<uint64_t> freeCap;     // caps the free space the drive reports
    std::wstring label;                  // the volume's name; empty: it has none
};

// The files of another machine seen through a local folder: a relative path that starts with
// `prefix` (without regard to case) stands for the same path below `folder`, a drive path or an
// absolute Linux path: with prefix "srv/", "srv/a/b.jpg" is folder\srv\a\b.jpg.
struct Share {
    std::wstring prefix;
    std::wstring folder;
};

class DriveNamespace {
public:
    // The process-wide namespace; starts with Z: alone.
    static DriveNamespace& Instance();

    // Replaces every drive but Z:, which always stays "/".
    void SetDrives(const std::vector<Drive>& drives);
    const Drive* Find(wchar_t letter) const;
    // Replaces every share; one with an empty prefix or a folder that is not absolute is left out.
    void SetShares(const std::vector<Share>& shares);

    // The path below its share's folder that a path on a share stands for, with one "\" between
    // components ("srv/a//b.jpg" is folder\srv\a\b.jpg); nullopt for a path on no share.
    std::optional<std::wstring> ShareTarget(std::wstring_view path) const;

    // The Linux path of a drive path ("C:\Docs\a.tif", "c:/docs/a.tif"), of a path on a share
    // (its ShareTarget's) or of a path that is already a Linux path ("/tmp/a"); nullopt for
    // another relative path, an unmapped drive or a component that climbs above the drive's root.
    std::optional<std::string> Resolve(std::wstring_view path) const;
    // The Linux path as written, with no look-up of letter case and no system call: what
    // Resolve gives for a path that exists as written. nullopt as for Resolve.
    std::optional<std::string> AsWritten(std::wstring_view path) const;

    // The drive path of a Linux path: under the longest matching drive root, else on Z:.
    std::wstring ToDrivePath(const std::string& linuxPath) const;

private:
    struct SplitPath {
        std::string base;                // the drive's Linux root
        std::vector<std::string> parts;  // the components below it, "." and ".." applied
    };
    std::optional<SplitPath> Split(std::wstring_view path) const;

    DriveNamespace();
    std::vector<Drive> m_drives;
    std::vector<Share> m_shares;
};

// The case rule of names on Windows: equal when equal after lower-casing each character.
bool EqualsNoCase(std::wstring_view a, std::wstring_view b);
// The text lower-cased by the same rule, for keys that compare without regard to case.
std::wstring ToLowerCase(std::wstring_view text);

// Strict: overlong forms, surrogates and values past U+10FFFF are not UTF-8.
bool IsValidUtf8(std::string_view bytes);
// UTF-8 <-> wide text (one wchar_t per code point). Invalid UTF-8 bytes become U+FFFD.
std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view wide);

}  // namespace win32
