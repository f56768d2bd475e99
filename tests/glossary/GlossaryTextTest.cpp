// Splitting and joining glossary texts: the entries a text lists and the text they come back as.
#include "qdprop/glossary/GlossaryText.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* name;
    const wchar_t* text;
    std::vector<CString> entries;
    const wchar_t* joined;  // what the listed entries join to
};

const Case kCases[] = {
    {"empty", L"", {}, L""},
    {"three", L"a^b^c", {L"a", L"b", L"c"}, L"a^b^c"},
    {"empty middle entry", L"a^^b", {L"a", L"", L"b"}, L"a^^b"},
    {"leading separator", L"^a", {L"", L"a"}, L"^a"},
    {"trailing separator dropped", L"a^", {L"a"}, L"a"},
    {"separator alone", L"^", {L""}, L""},
    {"spaces kept", L" a ^ b", {L" a ", L" b"}, L" a ^ b"},
    {"one entry", L"Smith, J.", {L"Smith, J."}, L"Smith, J."},
};

TEST(GlossaryText, SplitsAndJoins) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::vector<CString> entries = SplitGlossary(c.text);
        EXPECT_EQ(entries, c.entries);
        EXPECT_EQ(JoinGlossary(entries), CString(c.joined));
    }
}

}  // namespace
