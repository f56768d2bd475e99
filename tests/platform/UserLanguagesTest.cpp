// The person's languages from the locale variables: their order, language parts, and values
// that name no language.
#include "platform/win32/UserLanguages.h"

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Feeds a table of made-up environments to win32::UserLanguagesOf, which asks a lookup function
// for each variable, so the rows do not depend on the locale of the machine that runs the test. A
// row holds its variables and the language codes expected from them, in order, and its name goes
// into the message when it fails.
TEST(UserLanguages, FromTheLocaleVariables) {
    struct Row {
        const char* name;
        std::map<std::string, std::string> environment;
        std::vector<std::string> languages;
    };
    const Row rows[] = {
        {"nothing set", {}, {}},
        {"LANG alone", {{"LANG", "de_DE.UTF-8"}}, {"de"}},
        {"LC_MESSAGES over LANG", {{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "fr_FR.UTF-8"}}, {"fr"}},
        {"LC_ALL over both",
         {{"LANG", "de_DE"}, {"LC_MESSAGES", "fr_FR"}, {"LC_ALL", "ja_JP.UTF-8"}},
         {"ja"}},
        {"an empty LC_ALL is not set", {{"LC_ALL", ""}, {"LANG", "fr_CA"}}, {"fr"}},
        {"LANGUAGE first, in its order, then the locale",
         {{"LANGUAGE", "ja:fr_FR:de"}, {"LANG", "en_GB.UTF-8"}},
         {"ja", "fr", "de", "en"}},
        {"a language named twice counts once", {{"LANGUAGE", "de_AT:de_DE"}, {"LANG", "de_CH"}}, {"de"}},
        {"modifier and upper case", {{"LANG", "DE@euro"}}, {"de"}},
        {"C and POSIX name no language", {{"LANGUAGE", "C"}, {"LANG", "POSIX"}}, {}},
        {"C.UTF-8 names none", {{"LANG", "C.UTF-8"}}, {}},
        {"empty entries and strange values are skipped",
         {{"LANGUAGE", ":../../etc:de/x:fr:"}, {"LANG", "C"}},
         {"fr"}},
        {"three letters", {{"LANG", "fil_PH.UTF-8"}}, {"fil"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A variable the row does not list gives nullptr, as getenv does, while a listed empty one
        // gives an empty string; the empty LC_ALL row needs that difference. The pointer belongs
        // to the row's map, so it stays valid through the call.
        const auto variable = [&](const char* name) -> const char* {
            const auto it = row.environment.find(name);
            return it == row.environment.end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(win32::UserLanguagesOf(variable), row.languages);
    }
}

}  // namespace
