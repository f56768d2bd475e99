// The shipped string files and how the host picks one: every translation has the English file's
// keys with the same placeholders, and a folder of LANG.ini files follows the person's locale.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <algorithm>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "platform/win32/DriveNamespace.h"
#include "platform/win32/Profile.h"
#include "siblings/hostkit/HostProfile.h"
#include "siblings/hostkit/Hostkit.h"
#include "support/TempDir.h"

namespace {

// The names a profile function lists (each terminated, the list ending in an extra zero).
std::vector<std::wstring> Names(LPCWSTR section, const std::wstring& file) {
    std::vector<wchar_t> buffer(1 << 16);
    const DWORD n = GetPrivateProfileStringW(section, nullptr, nullptr, buffer.data(),
                                             static_cast<DWORD>(buffer.size()), file.c_str());
    std::vector<std::wstring> names;
    for (size_t at = 0; at < n && buffer[at] != 0; at += names.back().size() + 1) {
        names.emplace_back(buffer.data() + at);
    }
    return names;
}

// Section -> key -> text of one string file.
using Texts = std::map<std::wstring, std::map<std::wstring, std::wstring>>;

Texts Read(const std::string& path) {
    const std::wstring file = win32::Widen(path);
    Texts texts;
    for (const std::wstring& section : Names(nullptr, file)) {
        for (const std::wstring& key : Names(section.c_str(), file)) {
            wchar_t value[2048] = {};
            GetPrivateProfileStringW(section.c_str(), key.c_str(), L"", value, 2048, file.c_str());
            texts[section][key] = value;
        }
    }
    return texts;
}

// The printf-style placeholders of a text, in order.
std::vector<std::wstring> Placeholders(const std::wstring& text) {
    static const std::wregex placeholder(L"%[-+ #0]*[0-9]*(\\.[0-9]+)?[a-zA-Z%]");
    std::vector<std::wstring> found;
    for (auto it = std::wsregex_iterator(text.begin(), text.end(), placeholder);
         it != std::wsregex_iterator(); ++it) {
        found.push_back(it->str());
    }
    return found;
}

const std::string kStrings = std::string(QDPROP_PROFILE_SOURCE) + "/strings";

TEST(StringFiles, EveryTranslationHasEveryKeyWithItsPlaceholders) {
    const Texts english = Read(kStrings + "/en.ini");
    ASSERT_FALSE(english.empty());
    std::vector<std::string> languages;
    for (const auto& entry : std::filesystem::directory_iterator(kStrings)) {
        if (entry.path().extension() == ".ini" && entry.path().stem() != "en") {
            languages.push_back(entry.path().stem().string());
        }
    }
    std::sort(languages.begin(), languages.end());
    EXPECT_EQ(languages, (std::vector<std::string>{"de", "fr", "ja"}));
    for (const std::string& language : languages) {
        const Texts translated = Read(kStrings + "/" + language + ".ini");
        for (const auto& [section, keys] : english) {
            for (const auto& [key, text] : keys) {
                SCOPED_TRACE(language + ": [" + win32::Narrow(section) + "] " + win32::Narrow(key));
                const auto s = translated.find(section);
                if (s == translated.end() || s->second.count(key) == 0) {
                    ADD_FAILURE() << "missing";
                    continue;
                }
                const std::wstring& translation = s->second.at(key);
                EXPECT_FALSE(translation.empty());
                EXPECT_EQ(Placeholders(translation), Placeholders(text));
            }
        }
        for (const auto& [section, keys] : translated) {
            for (const auto& [key, text] : keys) {
                EXPECT_TRUE(english.count(section) != 0 && english.at(section).count(key) != 0)
                    << language << ": [" << win32::Narrow(section) << "] " << win32::Narrow(key)
                    << " is not a key of the English file";
            }
        }
    }
}

// Sets the locale variables for one test and puts back what was there.
class Locale {
public:
    explicit Locale(const std::map<std::string, std::string>& values) {
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
            const char* old = std::getenv(name);
            m_saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
            unsetenv(name);
        }
        for (const auto& [name, value] : values) {
            setenv(name.c_str(), value.c_str(), 1);
        }
    }
    ~Locale() {
        for (const auto& [name, value] : m_saved) {
            value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
        }
    }

private:
    std::map<std::string, std::optional<std::string>> m_saved;
};

std::wstring Loaded(const wchar_t* key) {
    wchar_t buffer[kQdcBufferSize] = {};
    QDC_LoadStringFromFile(buffer, L"QDProp", key, 0);
    return buffer;
}

TEST(StringFiles, AFolderOfStringFilesFollowsTheLocale) {
    TempDir dir;
    dir.Write("p/host.ini", "[Host]\nStrings = strings\n");
    dir.Write("p/strings/en.ini", "[QDProp]\nIDS_HELP = Help\nIDS_ADD = Add\n");
    dir.Write("p/strings/de.ini", "[QDProp]\nIDS_HELP = Hilfe\n");
    dir.Write("p/strings/fr.ini", "[QDProp]\nIDS_HELP = Aide\n");
    std::string error;
    ASSERT_TRUE(HostProfile::Current().Open(dir.Path("p"), &error)) << error;
    struct Row {
        const char* name;
        std::map<std::string, std::string> locale;
        const wchar_t* help;
    };
    const Row rows[] = {
        {"LANG", {{"LANG", "de_DE.UTF-8"}}, L"Hilfe"},
        {"LC_ALL over LANG", {{"LANG", "de_DE.UTF-8"}, {"LC_ALL", "fr_FR.UTF-8"}}, L"Aide"},
        {"the first of LANGUAGE with a file", {{"LANGUAGE", "ja:fr"}, {"LANG", "de_DE"}}, L"Aide"},
        {"no file for the language: English", {{"LANG", "ja_JP.UTF-8"}}, L"Help"},
        {"no language: English", {{"LANG", "C.UTF-8"}}, L"Help"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Locale locale(row.locale);
        EXPECT_EQ(Loaded(L"IDS_HELP"), row.help);
    }
    // A key that the chosen file lacks is missing, as in any string file: no mixing of two.
    const Locale german(std::map<std::string, std::string>{{"LANG", "de_DE.UTF-8"}});
    EXPECT_EQ(Loaded(L"IDS_ADD"), L"");

    // Strings naming one file: that file alone, whatever the locale.
    dir.Write("p/host.ini", "[Host]\nStrings = strings/fr.ini\n");
    EXPECT_EQ(Loaded(L"IDS_HELP"), L"Aide");
    EXPECT_EQ(HostProfile::Current().StringFile(), dir.Path("p/strings/fr.ini"));
}

}  // namespace
