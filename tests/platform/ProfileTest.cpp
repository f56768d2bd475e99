// The profile functions as callers see them: the Windows read rules, and writes compared as
// whole files before and after.
#include "platform/win32/Profile.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/TempDir.h"

namespace {

using namespace std::string_literals;

// Fills the buffer before each read. No setting or default of the tests holds this character, so
// one that is still there was not written.
constexpr wchar_t kUnwritten = L'#';

// One file for every read case; the quirks sit side by side on purpose.
const char kSettings[] =
    "; settings of the test\n"
    "Orphan = before any section\n"
    "[Drives]\n"
    "C = drive_c\n"
    "c = shadowed by the C above\n"
    "  Z=/  \n"
    "\tTabbed\t=\tyes\t\n"
    ";Hidden = 1\n"
    "just text\n"
    "=no name\n"
    "Empty =\n"
    "Double = \"  a b  \"\n"
    "Single = 'x'\n"
    "Mixed = \"x'\n"
    "Inner = a \"b\" c\n"
    "Open = \"abc\n"
    "Long = 0123456789\n"
    "Num = 42\n"
    "Neg = -17\n"
    "Plus = +8\n"
    "Lead = 12abc\n"
    "NoDigit = abc\n"
    "QuotedNum = \"5\"\n"
    "[drives]\n"
    "C = second section of the name\n"
    "Extra = only in the second section\n"
    "[ Other ]  trailing text\n"
    "K=v\n"
    "[List]\n"
    "b=1\n"
    "A=2\n"
    "B=3\n"
    "; c=4\n"
    "d\n"
    "[\xC3\x84rger]\n"  // "Ärger"
    "\xC3\x96l = x\n";  // "Öl = x"

enum class Call { String, Int };
// Relative passes the bare name settings.ini, without the folder that holds the file.
enum class Where { Settings, Missing, Relative };

struct ReadCase {
    const char* name;
    Call call;
    const wchar_t* section;
    const wchar_t* key;
    const wchar_t* defaultText;  // String
    // Signed, while the function returns UINT: a default of -1 is expected back as the largest
    // UINT.
    INT defaultNumber;           // Int
    DWORD size;                  // String: buffer size in characters
    // The rows need the s suffix: without it a literal would end at its first zero, and the lists
    // and final terminators would drop out of the comparison. A # in it marks a character that
    // must stay unwritten.
    std::wstring buffer;         // String: expected start of the buffer, terminators included
    // The terminator is not counted. A value cut to size 5 gives 0123 and returns 4; a list ends
    // in two zeros, and cut to size 10 it holds Drives, a zero, O and two zeros and returns 8.
    UINT returned;               // String: characters; Int: the number
    Where where = Where::Settings;
};

// The whole section list returns 24: names of 6, 5, 4 and 5 characters, each with its zero,
// without the closing one. Drives appears once although the file has the section twice. The key
// list of List holds b and A: B repeats b, the line with c is a comment and d has no equals sign.
// For a missing section or file the key list is empty; the default text is not used.
const ReadCase kReadCases[] = {
    {"exact names", Call::String, L"Drives", L"C", L"-", 0, 64, L"drive_c\0"s, 7},
    {"names without regard to case, first key wins", Call::String, L"DRIVES", L"c", L"-", 0, 64,
     L"drive_c\0"s, 7},
    {"a later section of the same name is not read", Call::String, L"Drives", L"Extra", L"-", 0, 64,
     L"-\0"s, 1},
    {"blanks around key and value trimmed", Call::String, L"Drives", L"Z", L"-", 0, 64, L"/\0"s, 1},
    {"tabs count as blanks", Call::String, L"Drives", L"Tabbed", L"-", 0, 64, L"yes\0"s, 3},
    {"blanks around the asked names ignored", Call::String, L" Drives ", L" Z ", L"-", 0, 64,
     L"/\0"s, 1},
    {"section header trimmed, text after it ignored", Call::String, L"Other", L"K", L"-", 0, 64,
     L"v\0"s, 1},
    {"names fold beyond ASCII", Call::String, L"\u00E4RGER", L"\u00F6L", L"-", 0, 64, L"x\0"s, 1},
    {"double quotes removed, blanks inside kept", Call::String, L"Drives", L"Double", L"-", 0, 64,
     L"  a b  \0"s, 7},
    {"single quotes removed", Call::String, L"Drives", L"Single", L"-", 0, 64, L"x\0"s, 1},
    {"mismatched quotes kept", Call::String, L"Drives", L"Mixed", L"-", 0, 64, L"\"x'\0"s, 3},
    {"quotes inside kept", Call::String, L"Drives", L"Inner", L"-", 0, 64, L"a \"b\" c\0"s, 7},
    {"an opening quote alone kept", Call::String, L"Drives", L"Open", L"-", 0, 64, L"\"abc\0"s, 4},
    {"empty value is not missing", Call::String, L"Drives", L"Empty", L"-", 0, 64, L"\0"s, 0},
    {"comment line is no key", Call::String, L"Drives", L";Hidden", L"-", 0, 64, L"-\0"s, 1},
    {"text line is no key", Call::String, L"Drives", L"just text", L"-", 0, 64, L"-\0"s, 1},
    {"entry without a name is no key", Call::String, L"Drives", L"", L"-", 0, 64, L"-\0"s, 1},
    {"entry above the first section is in none", Call::String, L"", L"Orphan", L"-", 0, 64, L"-\0"s,
     1},
    {"missing key gives the default", Call::String, L"Drives", L"Nope", L"dflt", 0, 64, L"dflt\0"s,
     4},
    {"missing section gives the default", Call::String, L"Nope", L"C", L"dflt", 0, 64, L"dflt\0"s,
     4},
    {"missing file gives the default", Call::String, L"Drives", L"C", L"dflt", 0, 64, L"dflt\0"s, 4,
     Where::Missing},
    {"relative path reads as a missing file", Call::String, L"Drives", L"C", L"dflt", 0, 64,
     L"dflt\0"s, 4, Where::Relative},
    {"trailing blanks of the default trimmed", Call::String, L"Drives", L"Nope", L"  d  ", 0, 64,
     L"  d\0"s, 3},
    {"null default reads as empty", Call::String, L"Drives", L"Nope", nullptr, 0, 64, L"\0"s, 0},
    {"value cut to size - 1", Call::String, L"Drives", L"Long", L"-", 0, 5, L"0123\0"s, 4},
    {"default cut to size - 1", Call::String, L"Drives", L"Nope", L"abcdef", 0, 4, L"abc\0"s, 3},
    {"size 1 gives an empty string", Call::String, L"Drives", L"Long", L"-", 0, 1, L"\0"s, 0},
    {"size 0 writes nothing", Call::String, L"Drives", L"Long", L"-", 0, 0, L"#"s, 0},

    {"section list, each name once", Call::String, nullptr, nullptr, L"-", 0, 64,
     L"Drives\0Other\0List\0\u00C4rger\0\0"s, 24},
    {"section list cut keeps two zeros", Call::String, nullptr, nullptr, L"-", 0, 10,
     L"Drives\0O\0\0"s, 8},
    {"key list of a section, each name once", Call::String, L"list", nullptr, L"-", 0, 64,
     L"b\0A\0\0"s, 4},
    {"key list of a missing section is empty", Call::String, L"Nope", nullptr, L"-", 0, 64,
     L"\0\0"s, 0},
    {"key list of a missing file is empty", Call::String, L"Drives", nullptr, L"-", 0, 64, L"\0\0"s,
     0, Where::Missing},
    {"list into size 1", Call::String, nullptr, nullptr, L"-", 0, 1, L"\0#"s, 0},
    {"list into size 2", Call::String, nullptr, nullptr, L"-", 0, 2, L"\0\0#"s, 0},

    {"number", Call::Int, L"Drives", L"Num", nullptr, 5, 0, L""s, 42},
    {"negative number", Call::Int, L"Drives", L"Neg", nullptr, 5, 0, L""s, static_cast<UINT>(-17)},
    {"plus sign", Call::Int, L"Drives", L"Plus", nullptr, 5, 0, L""s, 8},
    {"leading digits only", Call::Int, L"Drives", L"Lead", nullptr, 5, 0, L""s, 12},
    {"no digits give 0", Call::Int, L"Drives", L"NoDigit", nullptr, 5, 0, L""s, 0},
    {"empty value gives 0", Call::Int, L"Drives", L"Empty", nullptr, 5, 0, L""s, 0},
    {"quotes removed before the number", Call::Int, L"Drives", L"QuotedNum", nullptr, 5, 0, L""s,
     5},
    {"number without regard to case", Call::Int, L"drives", L"NUM", nullptr, 5, 0, L""s, 42},
    {"missing key gives the default", Call::Int, L"Drives", L"Nope", nullptr, -1, 0, L""s,
     static_cast<UINT>(-1)},
    {"missing file gives the default", Call::Int, L"Drives", L"Num", nullptr, 5, 0, L""s, 5,
     Where::Missing},
};

TEST(ProfileRead, FollowsWindowsRules) {
    TempDir dir;
    dir.Write("settings.ini", kSettings);
    for (const ReadCase& row : kReadCases) {
        SCOPED_TRACE(row.name);
        // Missing points into the same folder, so only the file is lacking and not the way to it.
        const std::wstring fileName = row.where == Where::Settings  ? dir.WidePath("settings.ini")
                                      : row.where == Where::Missing ? dir.WidePath("none.ini")
                                                                    : L"settings.ini";
        if (row.call == Call::Int) {
            EXPECT_EQ(
                GetPrivateProfileIntW(row.section, row.key, row.defaultNumber, fileName.c_str()),
                row.returned);
            continue;
        }
        // Eight characters more than the size passed on, which catch a write past the end. Even
        // with size 0 there is then a buffer to look at.
        std::wstring buffer(row.size + 8, kUnwritten);
        const DWORD returned = GetPrivateProfileStringW(row.section, row.key, row.defaultText,
                                                        buffer.data(), row.size, fileName.c_str());
        EXPECT_EQ(returned, row.returned);
        // Only the expected start is compared, zeros included; what lies between it and size is
        // left open.
        EXPECT_EQ(buffer.substr(0, row.buffer.size()), row.buffer);
        // Searching from size on looks at the eight spare characters alone: with size 5 these are
        // 5 to 12, and all must still be the filler.
        EXPECT_EQ(buffer.find_first_not_of(kUnwritten, row.size), std::wstring::npos)
            << "written past the buffer";
    }
}

// Takes the text unit by unit, so a character beyond 16 bits, already two units in a u literal,
// comes out as its two surrogates in order. U+1F600 is D83D DE00 and gives the bytes 3D D8 00 DE.
std::string Utf16Le(std::u16string_view text) {
    std::string bytes = "\xFF\xFE";
    for (const char16_t unit : text) {
        // Low byte first, as the mark FF FE announces: U+00E9 gives E9 00.
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

// A whole file before, one write, the whole file after. The comparison is byte for byte, so a row
// also fixes the lines and the layout that the write must not touch.
struct WriteCase {
    const char* name;
    std::optional<std::string> before;  // nullopt: no file
    const wchar_t* section;
    const wchar_t* key;
    // nullptr deletes the key, and with a null key as well the whole section.
    const wchar_t* value;
    // Deleting what is not there counts as success; FALSE is kept for refused writes, whose after
    // equals their before.
    BOOL result;
    // nullopt expects that there is still no file: a delete must not create one.
    std::optional<std::string> after;
    // Follows the read rules, so it can differ from what was written: a value given in double
    // quotes comes back without them.
    const wchar_t* readBack;  // the value of (section, key) afterwards; nullptr: missing
};

// New lines take the file's own line end, and a new file gets CRLF. A value with a line break is
// refused because its second line, here [B], would open a section. In the row with the key bad,
// deleting that line would remove the FF byte; what is left, C3 A9, is valid UTF-8, so the next
// read would take two single-byte characters for the one U+00E9. The write is refused and bad
// still reads as U+00FF.
const WriteCase kWriteCases[] = {
    {"creates file and section", std::nullopt, L"S", L"k", L"v", TRUE, "[S]\r\nk=v\r\n", L"v"},
    {"new section at the end, the rest kept", "; c\n[A]\nx=1\n\n", L"B", L"k", L"v", TRUE,
     "; c\n[A]\nx=1\n\n[B]\nk=v\n", L"v"},
    {"last line without line end", "[A]\nx=1", L"A", L"y", L"2", TRUE, "[A]\nx=1\ny=2\n", L"2"},
    {"CRLF kept", "[A]\r\nx=1\r\n", L"A", L"y", L"2", TRUE, "[A]\r\nx=1\r\ny=2\r\n", L"2"},
    {"new key after the section's last key, before its comments", "[A]\nx=1\n; note\n\n[B]\ny=2\n",
     L"a", L"z", L"3", TRUE, "[A]\nx=1\nz=3\n; note\n\n[B]\ny=2\n", L"3"},
    {"new key into a section without keys", "[A]\n; only a comment\n[B]\n", L"A", L"k", L"v", TRUE,
     "[A]\nk=v\n; only a comment\n[B]\n", L"v"},
    {"value replaced in place, key spelling and layout kept", "[A]\n  Key = old  \n; end\n", L"a",
     L"KEY", L"new", TRUE, "[A]\n  Key = new\n; end\n", L"new"},
    {"only the first of two equal keys replaced", "[A]\nk=1\nK=2\n", L"A", L"k", L"3", TRUE,
     "[A]\nk=3\nK=2\n", L"3"},
    {"same value leaves the file alone", "[A]\nk = 1 \n", L"A", L"k", L"1", TRUE, "[A]\nk = 1 \n",
     L"1"},
    {"names trimmed", "[A]\n", L" A ", L" k ", L"v", TRUE, "[A]\nk=v\n", L"v"},
    {"quotes written as given", "[A]\n", L"A", L"k", L"\"q\"", TRUE, "[A]\nk=\"q\"\n", L"q"},
    {"key above the first section untouched", "k=1\n[A]\n", L"A", L"k", L"2", TRUE,
     "k=1\n[A]\nk=2\n", L"2"},
    {"later section of the same name untouched", "[A]\nx=1\n[a]\nk=1\n", L"A", L"k", L"2", TRUE,
     "[A]\nx=1\nk=2\n[a]\nk=1\n", L"2"},
    {"delete key: every entry of the name in that section", "[A]\nk=1\nx=2\nK=3\n[B]\nk=4\n", L"A",
     L"k", nullptr, TRUE, "[A]\nx=2\n[B]\nk=4\n", nullptr},
    {"delete a missing key", "[A]\nx=1\n", L"A", L"k", nullptr, TRUE, "[A]\nx=1\n", nullptr},
    {"delete key of a missing file creates none", std::nullopt, L"A", L"k", nullptr, TRUE,
     std::nullopt, nullptr},
    {"delete section: every section of the name, with its comments",
     "; top\n[A]\nk=1\n; in A\n[B]\nx=2\n[a]\nk=3\n", L"A", nullptr, nullptr, TRUE,
     "; top\n[B]\nx=2\n", nullptr},
    {"UTF-8 BOM kept", "\xEF\xBB\xBF[A]\nx=1\n", L"A", L"y", L"\u00E9", TRUE,
     "\xEF\xBB\xBF[A]\nx=1\ny=\xC3\xA9\n", L"\u00E9"},
    {"UTF-16LE kept, BOM and all", Utf16Le(u"[Sec]\r\nName=\u00E9\U0001F600\r\n"), L"sec", L"New",
     L"\u00FC\U0001F600", TRUE,
     Utf16Le(u"[Sec]\r\nName=\u00E9\U0001F600\r\nNew=\u00FC\U0001F600\r\n"), L"\u00FC\U0001F600"},
    {"single-byte file kept byte for byte", "[A]\nname=Caf\xE9\n", L"A", L"y", L"\u00E9", TRUE,
     "[A]\nname=Caf\xE9\ny=\xE9\n", L"\u00E9"},
    {"character a single-byte file cannot hold refused", "[A]\nname=Caf\xE9\n", L"A", L"y",
     L"\u20AC", FALSE, "[A]\nname=Caf\xE9\n", nullptr},
    {"key with = refused", "[A]\n", L"A", L"a=b", L"v", FALSE, "[A]\n", nullptr},
    {"key that reads as a comment refused", "[A]\n", L"A", L";k", L"v", FALSE, "[A]\n", nullptr},
    {"empty key refused", "[A]\n", L"A", L"  ", L"v", FALSE, "[A]\n", nullptr},
    {"line break in a value refused", "[A]\n", L"A", L"k", L"1\n[B]", FALSE, "[A]\n", nullptr},
    {"] in a section kept: a name runs to the line's last ]", "[A]\n[Q1]\nk=1\n",
     L"Q1 [2026]", L"k", L"v", TRUE, "[A]\n[Q1]\nk=1\n[Q1 [2026]]\nk=v\n", L"v"},
    {"line break in a section refused", "[A]\n", L"A\nB", L"k", L"v", FALSE, "[A]\n", nullptr},
    {"single-byte file that the write would turn into UTF-8 refused",
     "[A]\nname=\xC3\xA9\nbad=\xFF\n", L"A", L"bad", nullptr, FALSE,
     "[A]\nname=\xC3\xA9\nbad=\xFF\n", L"\u00FF"},
    {"null section refused", "[A]\n", nullptr, L"k", L"v", FALSE, "[A]\n", nullptr},
};

TEST(ProfileWrite, KeepsEveryOtherLine) {
    for (const WriteCase& row : kWriteCases) {
        SCOPED_TRACE(row.name);
        TempDir dir;
        // Without before the folder stays empty, so the write has to create the file or leave it
        // missing.
        if (row.before) {
            dir.Write("a.ini", *row.before);
        }
        const std::wstring fileName = dir.WidePath("a.ini");
        // A null would make the reads below return a list of names instead of one value, so these
        // rows are read back as section A or key k.
        const std::wstring section = row.section ? row.section : L"A";
        const std::wstring key = row.key ? row.key : L"k";
        wchar_t buffer[64];
        // Read first, so that a cached copy has to follow the write.
        GetPrivateProfileStringW(section.c_str(), key.c_str(), L"", buffer, 64, fileName.c_str());

        EXPECT_EQ(WritePrivateProfileStringW(row.section, row.key, row.value, fileName.c_str()),
                  row.result);
        // Both sides may be empty: with no file on disk Read gives nullopt, which equals an after
        // of nullopt.
        EXPECT_EQ(dir.Read("a.ini"), row.after);
        GetPrivateProfileStringW(section.c_str(), key.c_str(), L"<missing>", buffer, 64,
                                 fileName.c_str());
        // The default text keeps a missing key apart from an empty value.
        EXPECT_EQ(std::wstring(buffer), row.readBack ? row.readBack : L"<missing>");
    }
}

// Unlike a read, which falls back to the default, a write has to report that it has nowhere to go.
TEST(ProfileWrite, RefusesPathsThatNameNoFile) {
    EXPECT_EQ(WritePrivateProfileStringW(L"A", L"k", L"v", L"relative.ini"), FALSE);
    EXPECT_EQ(WritePrivateProfileStringW(L"A", L"k", L"v", nullptr), FALSE);
    TempDir dir;
    EXPECT_EQ(WritePrivateProfileStringW(L"A", L"k", L"v", dir.WidePath("no/such/a.ini").c_str()),
              FALSE);
    // The missing folders on the way must not be created either.
    EXPECT_EQ(dir.Names(), std::vector<std::string>{});
}

}  // namespace
