// The rules a new file or folder name must keep on the platform, apart from the folder it goes in.
#pragma once

#include <optional>
#include <string_view>

namespace win32 {

enum class NameProblem {
    Empty,               // nothing, or only blanks
    ReservedCharacter,   // one of \ / : * ? " < > | or a control character
    DotName,             // "." or ".."
    TrailingDotOrSpace,  // the system would drop it, so the name would not be the one typed
    DeviceName,          // CON, PRN, AUX, NUL, COM1-COM9, LPT1-LPT9, with or without extension
};

// What is wrong with the name, or nothing when it may be used.
std::optional<NameProblem> CheckFileName(std::wstring_view name);

// The characters a name may not hold, as a person is told them.
constexpr const wchar_t* kReservedNameCharacters = L"\\ / : * ? \" < > |";

}  // namespace win32
