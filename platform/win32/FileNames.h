// The rules a new file or folder name must keep on the platform, and the order names are
// shown in.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace win32 {

enum class NameProblem {
    Empty,               // nothing, or only blanks
    ReservedCharacter,   // one of \ / : * ? " < > | or a control character
    DotName,             // "." or ".."
    TrailingDotOrSpace,  // the system would drop it, so the name would not be the one typed
    DeviceName,          // CON, PRN, AUX, NUL, COM1-COM9, LPT1-LPT9, with or without extension
    Taken,               // another file or folder of the folder has it, in any letter case
    TooLong,             // the path would not fit MAX_PATH
};

// What is wrong with the name, or nothing when it may be used.
std::optional<NameProblem> CheckFileName(std::wstring_view name);
// What keeps `name` from being the new name of the file or folder `existing` (a path) in
// `folder` (a drive path): the rules above, then the folder's other entries and the path's
// length. The same file under another letter case is no other file.
std::optional<NameProblem> CheckNewName(const std::wstring& folder, const std::wstring& name,
                                        const std::wstring& existing);

// The drive path of `name` in `folder` ("C:\" or "C:\Inbox"), with one backslash between.
std::wstring ChildPath(const std::wstring& folder, const std::wstring& name);

// Sorts names as a folder shows them: without regard to case.
void SortNamesNoCase(std::vector<std::wstring>& names);

// The characters a name may not hold, as a person is told them.
constexpr const wchar_t* kReservedNameCharacters = L"\\ / : * ? \" < > |";

}  // namespace win32
