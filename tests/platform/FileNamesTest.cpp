// The platform's rules for a new name: the names that come close to a rule and keep it.
#include "platform/win32/FileNames.h"

#include <gtest/gtest.h>

#include "platform/win32/DriveNamespace.h"

namespace {

using win32::NameProblem;

TEST(FileNamesTest, NamesNearARule) {
    struct Row {
        const wchar_t* name;
        std::optional<NameProblem> problem;
    };
    // Device names are compared without case and up to the first dot, so nul.tar.gz is refused,
    // while COM10, LPT0 and console merely resemble one. Dots are a problem at the end of a name,
    // not at its start: "..." fails and "...a" passes.
    const Row rows[] = {
        {L"Reports", std::nullopt},
        {L"a.b", std::nullopt},
        {L".profile", std::nullopt},
        {L"...a", std::nullopt},
        {L" leading blank", std::nullopt},
        {L"COM10", std::nullopt},
        {L"LPT0", std::nullopt},
        {L"console", std::nullopt},
        {L"Com1", NameProblem::DeviceName},
        {L"nul.tar.gz", NameProblem::DeviceName},
        {L"tab\there", NameProblem::ReservedCharacter},
        {L"a|b", NameProblem::ReservedCharacter},
        {L"...", NameProblem::TrailingDotOrSpace},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << win32::Narrow(row.name));
        EXPECT_EQ(win32::CheckFileName(row.name), row.problem);
    }
}

TEST(FileNamesTest, NamesSortWithoutRegardToCase) {
    // Sorted by character code, Apple and B2 would come before a, since capitals have lower codes.
    // Ignoring case, b precedes B2 because it is the shorter of two names that begin alike.
    std::vector<std::wstring> names = {L"b", L"Apple", L"apricot", L"B2", L"a"};
    win32::SortNamesNoCase(names);
    EXPECT_EQ(names, (std::vector<std::wstring>{L"a", L"Apple", L"apricot", L"b", L"B2"}));
}

}  // namespace
