#include "FileNames.h"

#include <cwctype>
#include <string>

#include "DriveNamespace.h"

namespace win32 {

namespace {

bool IsReserved(wchar_t c) {
    return c < 0x20 || std::wstring_view(L"\\/:*?\"<>|").find(c) != std::wstring_view::npos;
}

bool IsDeviceName(std::wstring_view name) {
    const std::wstring stem = ToLowerCase(name.substr(0, name.find(L'.')));
    for (const wchar_t* device : {L"con", L"prn", L"aux", L"nul"}) {
        if (stem == device) {
            return true;
        }
    }
    return stem.size() == 4 && (stem.rfind(L"com", 0) == 0 || stem.rfind(L"lpt", 0) == 0) &&
           stem[3] >= L'1' && stem[3] <= L'9';
}

}  // namespace

std::optional<NameProblem> CheckFileName(std::wstring_view name) {
    if (name.find_first_not_of(L' ') == std::wstring_view::npos) {
        return NameProblem::Empty;
    }
    for (wchar_t c : name) {
        if (IsReserved(c)) {
            return NameProblem::ReservedCharacter;
        }
    }
    if (name == L"." || name == L"..") {
        return NameProblem::DotName;
    }
    if (name.back() == L'.' || name.back() == L' ') {
        return NameProblem::TrailingDotOrSpace;
    }
    if (IsDeviceName(name)) {
        return NameProblem::DeviceName;
    }
    return std::nullopt;
}

}  // namespace win32
