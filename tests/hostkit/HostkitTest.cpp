// The host services on a host profile: strings, server documents, and the 520-character buffer
// rule (at most 519 characters and the terminator; a result that does not fit leaves the buffer
// empty).
#include "siblings/hostkit/Hostkit.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "siblings/hostkit/HostProfile.h"
#include "platform/win32/DriveNamespace.h"
#include "support/TestProfile.h"

namespace {

// IDS_FILE_PROPERTY is not set here, so the rows that find it rely on the strings a test profile
// starts with.
TEST(Hostkit, LoadStringFromFile) {
    TestProfile profile;
    profile.SetString(L"QDProp", L"IDS_LONGEST", std::wstring(519, L'x').c_str());
    profile.SetString(L"QDProp", L"IDS_TOO_LONG", std::wstring(520, L'x').c_str());
    profile.SetString(L"QDProp", L"IDS_EMPTY", L"");
    struct Row {
        const char* name;
        const wchar_t* section;
        const wchar_t* key;
        std::wstring text;  // what the buffer holds afterwards, starting as "before"
    };
    // The buffer starts as "before", which tells two outcomes apart: a text that is not found
    // leaves that word standing, while an empty or oversized one replaces it with "".
    const Row rows[] = {
        {"a text", L"QDProp", L"IDS_FILE_PROPERTY", L"File Property"},
        {"key in any letter case", L"qdprop", L"ids_file_property", L"File Property"},
        {"missing key leaves the buffer", L"QDProp", L"IDS_NOT_THERE", L"before"},
        {"missing section leaves the buffer", L"Nowhere", L"IDS_FILE_PROPERTY", L"before"},
        {"empty text", L"QDProp", L"IDS_EMPTY", L""},
        {"519 characters fit", L"QDProp", L"IDS_LONGEST", std::wstring(519, L'x')},
        {"520 do not: the buffer is emptied", L"QDProp", L"IDS_TOO_LONG", L""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The eight extra characters give an overrun somewhere harmless to land. Copying the
        // 520-character text whole would fill indexes 0 to 519 and put its terminator on index
        // 520, the one checked below.
        wchar_t buffer[kQdcBufferSize + 8];
        std::fill(std::begin(buffer), std::end(buffer), L'#');
        // This has to follow the fill, which would otherwise wipe the word and its terminator.
        std::wcscpy(buffer, L"before");
        QDC_LoadStringFromFile(buffer, row.section, row.key, 0);
        EXPECT_EQ(std::wstring(buffer), row.text);
        EXPECT_EQ(buffer[kQdcBufferSize], L'#') << "wrote past the buffer";
    }
}

// The prefix matches in any letter case but only as a whole path part, so "srvx/a" is no server
// path.
TEST(Hostkit, ServerDocuments) {
    TestProfile profile;
    EXPECT_TRUE(QDC_IsFileInServer(L"srv/docs"));
    EXPECT_TRUE(QDC_IsFileInServer(L"SRV/docs/a.jpg"));
    EXPECT_FALSE(QDC_IsFileInServer(L"C:\\Docs\\"));
    EXPECT_FALSE(QDC_IsFileInServer(L"srvx/a"));

    wchar_t buffer[kQdcBufferSize] = {};
    QDC_ServerFileNameToLocalFileName(L"srv/a/b.jpg", buffer, 0);
    EXPECT_STREQ(buffer, L"C:\\QDProp\\Server\\srv\\a\\b.jpg");

    // The name alone is 4 + 500 + 4 = 508 characters and would fit. The 17 of "C:\QDProp\Server\"
    // in front bring the local path to 525, over the limit of 519.
    const std::wstring longName = L"srv/" + std::wstring(500, L'n') + L".jpg";
    std::wcscpy(buffer, L"stale");
    QDC_ServerFileNameToLocalFileName(longName.c_str(), buffer, 0);
    EXPECT_STREQ(buffer, L"") << "a path cut short would name another file";

    // An empty prefix needs its own rule, since every path begins with the empty string and a
    // plain comparison would match them all.
    profile.SetHostValue(L"Server", L"Prefix", L"");
    EXPECT_FALSE(QDC_IsFileInServer(L"srv/docs")) << "no prefix: nothing is on a server";
}

TEST(HostProfile, OpensCopiesAndRefuses) {
    TempDir dir;
    std::string error;
    HostProfile& profile = HostProfile::Current();
    // Open makes a folder that is not there yet and fills it, but refuses an existing one without
    // host.ini, as "notaprofile" shows.
    ASSERT_TRUE(profile.Open(dir.Path("fresh"), &error)) << error;
    EXPECT_TRUE(dir.Read("fresh/host.ini").has_value());
    EXPECT_TRUE(dir.Read("fresh/strings/en.ini").has_value());

    dir.Write("notaprofile/readme.txt", "x");
    EXPECT_FALSE(profile.Open(dir.Path("notaprofile"), &error));
    EXPECT_NE(error.find("no host.ini"), std::string::npos) << error;

    // A drive with a type and a cap on its free space.
    dir.Write("custom/host.ini", "[Drives]\nD = cd, cdrom, free=1000\n[Host]\nStrings = s.ini\n");
    ASSERT_TRUE(profile.Open(dir.Path("custom"), &error)) << error;
    const win32::Drive* d = win32::DriveNamespace::Instance().Find(L'D');
    ASSERT_NE(d, nullptr);
    // A relative folder is taken from the profile's own folder, so "cd" becomes custom/cd.
    EXPECT_EQ(d->root, dir.Path("custom/cd"));
    EXPECT_EQ(d->type, win32::DriveType::CdRom);
    EXPECT_EQ(d->freeCap, 1000u);
    // Only the drives host.ini lists exist; no C: is added by default.
    EXPECT_EQ(win32::DriveNamespace::Instance().Find(L'C'), nullptr);

    // Letters that point at each other: refused, no folder made.
    dir.Write("loop/host.ini", "[Drives]\nC = D:\\\nD = C:\\\n");
    EXPECT_FALSE(profile.Open(dir.Path("loop"), &error));
    EXPECT_NE(error.find("C: is mapped to D:\\, a drive path"), std::string::npos) << error;
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"custom", "fresh", "loop", "notaprofile"}));
    std::vector<std::string> inLoop;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path("loop"))) {
        inLoop.push_back(entry.path().filename().string());
    }
    // The refusal must come before any drive folder is made, so host.ini is still alone here.
    EXPECT_EQ(inLoop, std::vector<std::string>{"host.ini"});

    // A drive with options but no folder.
    dir.Write("nofolder/host.ini", "[Drives]\nC = , cdrom\n");
    EXPECT_FALSE(profile.Open(dir.Path("nofolder"), &error));
    EXPECT_NE(error.find("C: names no folder"), std::string::npos) << error;
}

}  // namespace
