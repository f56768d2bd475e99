/*
 * Judges a proposed name in two stages, first by its text alone and then by its place in a folder,
 * and reports the first problem found. Joining a folder with a name and sorting names for display
 * are separate helpers that keep no state.
 */
#include "FileNames.h"

#include <algorithm>
#include <string>
#include <utility>

#include "DriveNamespace.h"
#include "FileApi.h"

namespace win32 {

namespace {

bool IsReserved(wchar_t c) {
    return c < 0x20 || std::wstring_view(L"\\/:*?\"<>|").find(c) != std::wstring_view::npos;
}

// Only the part before the first dot counts, so "COM1.tar.gz" is a device name, while "com10" and
// "com0" are not.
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
    // Tested before the trailing dot, which would otherwise claim both of these names. The blank
    // test at the top ensures that back() below has a character to read.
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

std::optional<NameProblem> CheckNewName(const std::wstring& folder, const std::wstring& name,
                                        const std::wstring& existing) {
    if (const auto problem = CheckFileName(name); problem) {
        return problem;
    }
    const std::wstring path = ChildPath(folder, name);
    if (path.size() >= MAX_PATH) {
        return NameProblem::TooLong;
    }
    // The lookup ignores case, so renaming "a.tif" to "A.tif" finds the file itself, which
    // IsSameFile lets pass. With an empty `existing`, whatever is found counts as taken.
    if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES &&
        !IsSameFile(path.c_str(), existing.c_str())) {
        return NameProblem::Taken;
    }
    return std::nullopt;
}

std::wstring ChildPath(const std::wstring& folder, const std::wstring& name) {
    return !folder.empty() && folder.back() == L'\\' ? folder + name : folder + L'\\' + name;
}

void SortNamesNoCase(std::vector<std::wstring>& names) {
    // Each name is lower-cased once, not at every comparison.
    std::vector<std::pair<std::wstring, size_t>> keys;
    keys.reserve(names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        keys.emplace_back(ToLowerCase(names[i]), i);
    }
    // Equal keys fall back to the index, so names that differ only in case keep their order: "B",
    // "a", "b" becomes "a", "B", "b". Each index occurs once, so no name is moved from twice.
    std::sort(keys.begin(), keys.end());
    std::vector<std::wstring> sorted;
    sorted.reserve(names.size());
    for (const auto& key : keys) {
        sorted.push_back(std::move(names[key.second]));
    }
    names = std::move(sorted);
}

}  // namespace win32
