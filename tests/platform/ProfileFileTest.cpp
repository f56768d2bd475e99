// A file that is read and written back unedited comes back byte for byte, whatever it holds:
// that is what lets every write keep the lines it does not touch.
#include "platform/win32/ProfileFile.h"

#include <string>

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;
using win32::ProfileFile;
using win32::TextEncoding;

struct RoundTripCase {
    const char* name;
    std::string bytes;
    TextEncoding encoding;
};

const RoundTripCase kRoundTrips[] = {
    {"empty", "", TextEncoding::Utf8},
    {"mixed line ends and a lone CR", "[A]\r\nx=1\ny=2\rz=3\n\n", TextEncoding::Utf8},
    {"no final line end", "[A]\nx=1", TextEncoding::Utf8},
    {"blank lines and odd layout", "\n  [ A ] tail\n\t k \t=\t v \t\n=x\n[\n", TextEncoding::Utf8},
    {"UTF-8 BOM alone", "\xEF\xBB\xBF", TextEncoding::Utf8},
    {"UTF-8 BOM and text", "\xEF\xBB\xBF[\xC3\xA4]\nk=\xF0\x9F\x98\x80\n", TextEncoding::Utf8},
    {"NUL bytes", "[A]\nk=a\0b\n"s, TextEncoding::Utf8},
    {"invalid UTF-8 is single-byte", "[A]\nk=\xE9t\xE9\n", TextEncoding::SingleByte},
    {"overlong UTF-8 is single-byte", "[A]\nk=\xC0\xAF\n", TextEncoding::SingleByte},
    {"encoded surrogate is single-byte", "k=\xED\xA0\x80\n", TextEncoding::SingleByte},
    {"cut UTF-8 sequence is single-byte", "k=\xE2\x82", TextEncoding::SingleByte},
    {"UTF-16LE BOM alone", "\xFF\xFE", TextEncoding::Utf16Le},
    {"UTF-16LE with a surrogate pair", "\xFF\xFE[\0A\0]\0\r\0\n\0k\0=\0\x3D\xD8\0\xDE"s,
     TextEncoding::Utf16Le},
    {"UTF-16LE with a lone surrogate", "\xFF\xFEk\0=\0\x00\xD8x\0"s, TextEncoding::Utf16Le},
};

TEST(ProfileFile, WritesBackWhatItRead) {
    for (const RoundTripCase& row : kRoundTrips) {
        SCOPED_TRACE(row.name);
        const ProfileFile file = ProfileFile::Parse(row.bytes);
        EXPECT_EQ(file.Encoding(), row.encoding);
        EXPECT_EQ(file.Serialize(), row.bytes);
    }
}

TEST(ProfileFile, ReadsSurrogatePairsAsOneCharacter) {
    const ProfileFile file = ProfileFile::Parse("\xFF\xFE[\0A\0]\0\n\0k\0=\0\x3D\xD8\0\xDE"s);
    EXPECT_EQ(file.Value(L"A", L"k"), std::wstring_view(L"\U0001F600"));
}

// A large section: its last key, a key added after it, and the index still right after the edit.
TEST(ProfileFile, FindsEntriesOfALargeSection) {
    std::string text = "[Big]\n";
    for (int i = 0; i < 10000; ++i) {
        text += "Key" + std::to_string(i) + "=" + std::to_string(i * 7) + "\n";
    }
    ProfileFile file = ProfileFile::Parse(text);
    EXPECT_EQ(file.Value(L"big", L"key9999"), std::wstring_view(L"69993"));
    EXPECT_EQ(file.KeyNames(L"Big").size(), 10000u);
    EXPECT_TRUE(file.SetValue(L"Big", L"Key10000", L"x"));
    EXPECT_EQ(file.KeyNames(L"Big").back(), std::wstring_view(L"Key10000"));
    EXPECT_EQ(file.Value(L"Big", L"Key0"), std::wstring_view(L"0"));
}

}  // namespace
