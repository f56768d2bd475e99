/*
 * Builds the ordered language list from environment variables, read through a function the caller
 * supplies. Each value goes through Add, which drops unusable names and repeats and so keeps the
 * first place of each language.
 */
#include "UserLanguages.h"

#include <algorithm>
#include <cstdlib>

namespace win32 {

namespace {

// "de" of "de_DE.UTF-8@euro"; empty unless it is two or three letters.
std::string LanguagePart(const std::string& locale) {
    const std::string language = locale.substr(0, locale.find_first_of("_.@"));
    if (language.size() < 2 || language.size() > 3) {
        return {};
    }
    std::string lower;
    for (const char c : language) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) {
            return {};
        }
        // Setting bit 0x20 lowers an ASCII letter ('D' 0x44 becomes 'd' 0x64); it holds for
        // letters only, hence the check before it.
        lower += static_cast<char>(c | 0x20);
    }
    return lower;
}

void Add(std::vector<std::string>& languages, const std::string& locale) {
    const std::string language = LanguagePart(locale);
    if (!language.empty() && std::find(languages.begin(), languages.end(), language) == languages.end()) {
        languages.push_back(language);
    }
}

}  // namespace

std::vector<std::string> UserLanguagesOf(const std::function<const char*(const char*)>& variable) {
    std::vector<std::string> languages;
    if (const char* list = variable("LANGUAGE"); list != nullptr) {
        const std::string text = list;
        // For "de:fr" start goes 0, 3, 6 and the loop ends past size 5.
        for (size_t start = 0; start <= text.size();) {
            const size_t colon = std::min(text.find(':', start), text.size());
            Add(languages, text.substr(start, colon - start));
            start = colon + 1;
        }
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* value = variable(name); value != nullptr && *value != 0) {
            Add(languages, value);
            // The first variable set decides even if it names no language: with LC_ALL "C", LANG
            // is not looked at.
            break;
        }
    }
    return languages;
}

std::vector<std::string> UserLanguages() {
    return UserLanguagesOf([](const char* name) { return std::getenv(name); });
}

}  // namespace win32
