/*
 * Checks the inbox registry, an ini file that numbers its entries in [InboxEntry] and keeps the
 * settings of a folder in a section named after its path. Most checks are rows of one table: each
 * gives the registry file and the limit file beforehand, an operation, its answer and the exact
 * registry text afterwards. One parameterised test writes the files into a new profile, runs the
 * operation and compares the result. The single tests at the end cover what a row cannot express,
 * such as the stored spelling of an entry, the settings read back and a time stamp taken from the
 * clock.
 */
#include "qdprop/folder/InboxRegistry.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <regex>
#include <string>

#include "DriveFiles.h"
#include "platform/win32/Profile.h"
#include "support/TestProfile.h"

namespace {

// The narrow paths go to the drive file helpers and the wide one to the registry functions.
// kRegistry and kRegistryW must name the same file, or the table would compare a file that no
// operation touched.
constexpr const char* kRegistry = "C:\\QDProp\\Inbox.ini";
constexpr const char* kLimit = "C:\\QDProp\\InboxLimit.ini";
constexpr const wchar_t* kRegistryW = L"C:\\QDProp\\Inbox.ini";

// Drops carriage returns, so the expected texts can be written with plain line feeds whichever
// line ends the file has.
std::string WithoutCr(std::string s) {
    std::erase(s, '\r');
    return s;
}

// A registry file before an operation, the operation's answer and the file after it.
struct FileCase {
    // Becomes part of the test's name, so it has to be unique and made of letters, digits or
    // underscores.
    const char* name;
    std::optional<std::string> before;  // nullopt: no file yet
    std::optional<std::string> limit;   // the inbox limit file
    // Gets the wide registry path. Operations without a result of their own return 0, and their
    // effect shows only in the text afterwards.
    std::function<int(LPCWSTR file)> operation;
    int answer;
    std::optional<std::string> after;  // nullopt: no file afterwards either
};

// Two entries of which only Fax has a section, which is why ActiveCount is 1 and Count is 2. It
// must stay above kFileCases: both are initialised at run time in the order they are written, and
// the rows copy this string.
const std::string kTwoEntries =
    "[InboxEntry]\nCount=2\nActiveCount=1\n0=C:\\Docs\\Mail\n1=C:\\Docs\\Fax\n"
    "[C:\\Docs\\Fax]\nSetAsInbox=1\nAttachMail=1\nTimeFrom=03/07/2011 14:05:09\n"
    "MailFolder=Inbox\nMailFolderEntryID=INBOX\nMailFolderStoreID=personal\n"
    "AttachFolder=1\nLocalFolder=D:\\Fax\nDoDispatch=1\n";

// Rows that only look something up repeat the text before as the text after, which proves that
// reading writes nothing. AppendAfterTwo adds a path that is already listed: it still gets index 2
// and Count becomes 3, while ActiveCount stays 1. In the limit rows a limit of zero or less, or
// none at all, means no limit. With a limit of 2, an ActiveCount of 2 has reached it and 1 has
// not.
const FileCase kFileCases[] = {
    {"FindWithoutFile", std::nullopt, std::nullopt,
     [](LPCWSTR f) { return InboxRegistry::FindInboxEntry(f, L"C:\\Docs").nIndex; }, -1,
     std::nullopt},
    {"AppendCreatesFile", std::nullopt, std::nullopt,
     [](LPCWSTR f) { return InboxRegistry::AppendInboxEntry(f, L"C:\\Docs\\In"); }, 0,
     "[InboxEntry]\n0=C:\\Docs\\In\nCount=1\n"},
    {"AppendAfterTwo", kTwoEntries, std::nullopt,
     [](LPCWSTR f) { return InboxRegistry::AppendInboxEntry(f, L"C:\\Docs\\Mail"); }, 2,
     "[InboxEntry]\nCount=3\nActiveCount=1\n0=C:\\Docs\\Mail\n1=C:\\Docs\\Fax\n2=C:\\Docs\\Mail\n" +
         kTwoEntries.substr(kTwoEntries.find("[C:"))},
    {"FindIgnoresCase", kTwoEntries, std::nullopt,
     [](LPCWSTR f) { return InboxRegistry::FindInboxEntry(f, L"c:\\DOCS\\fax").nIndex; }, 1,
     kTwoEntries},
    {"FindBeyondCountIsNotSeen", "[InboxEntry]\nCount=1\n0=C:\\A\n1=C:\\B\n", std::nullopt,
     [](LPCWSTR f) { return InboxRegistry::FindInboxEntry(f, L"C:\\B").nIndex; }, -1,
     "[InboxEntry]\nCount=1\n0=C:\\A\n1=C:\\B\n"},
    {"NegativeCountFindsNothing", "[InboxEntry]\nCount=-3\n0=C:\\A\n", std::nullopt,
     [](LPCWSTR f) { return InboxRegistry::FindInboxEntry(f, L"C:\\A").nIndex; }, -1,
     "[InboxEntry]\nCount=-3\n0=C:\\A\n"},
    {"LimitAbsent", "[InboxEntry]\nActiveCount=5\n", std::nullopt,
     [](LPCWSTR f) { return InboxRegistry::IsInboxLimitReached(f); }, 0,
     "[InboxEntry]\nActiveCount=5\n"},
    {"LimitZero", "[InboxEntry]\nActiveCount=5\n", "[InboxSetting]\nLimitCount=0\n",
     [](LPCWSTR f) { return InboxRegistry::IsInboxLimitReached(f); }, 0,
     "[InboxEntry]\nActiveCount=5\n"},
    {"LimitNegative", "[InboxEntry]\nActiveCount=5\n", "[InboxSetting]\nLimitCount=-2\n",
     [](LPCWSTR f) { return InboxRegistry::IsInboxLimitReached(f); }, 0,
     "[InboxEntry]\nActiveCount=5\n"},
    {"LimitTwoOfTwo", "[InboxEntry]\nActiveCount=2\n", "[InboxSetting]\nLimitCount=2\n",
     [](LPCWSTR f) { return InboxRegistry::IsInboxLimitReached(f); }, 1,
     "[InboxEntry]\nActiveCount=2\n"},
    {"LimitOneOfTwo", "[InboxEntry]\nActiveCount=1\n", "[InboxSetting]\nLimitCount=2\n",
     [](LPCWSTR f) { return InboxRegistry::IsInboxLimitReached(f); }, 0,
     "[InboxEntry]\nActiveCount=1\n"},
    {"LimitWithoutRegistryFile", std::nullopt, "[InboxSetting]\nLimitCount=1\n",
     [](LPCWSTR f) { return InboxRegistry::IsInboxLimitReached(f); }, 0, std::nullopt},
    {"MarkAddsTheFlag", "[InboxEntry]\nCount=1\n0=C:\\A\n", std::nullopt,
     [](LPCWSTR f) {
         // The new section takes the spelling passed in, c:\a, and not that of the entry, C:\A.
         // Lookups ignore letter case, so the two still belong together.
         InboxRegistry::MarkInbox(f, L"c:\\a");
         return 0;
     },
     0, "[InboxEntry]\nCount=1\n0=C:\\A\n[c:\\a]\nSetAsInbox=1\n"},
    {"UnmarkClearsTheNineKeys", kTwoEntries, std::nullopt,
     [](LPCWSTR f) {
         // The keys stay in the file with 0 or an empty value. The section keeps its own spelling
         // although it was asked for in capitals, and neither the entry list nor ActiveCount
         // changes.
         InboxRegistry::UnmarkInbox(f, L"C:\\DOCS\\FAX");
         return 0;
     },
     0,
     "[InboxEntry]\nCount=2\nActiveCount=1\n0=C:\\Docs\\Mail\n1=C:\\Docs\\Fax\n"
     "[C:\\Docs\\Fax]\nSetAsInbox=0\nAttachMail=0\nTimeFrom=\nMailFolder=\n"
     "MailFolderEntryID=\nMailFolderStoreID=\nAttachFolder=0\nLocalFolder=\nDoDispatch=0\n"},
    {"ActiveCountNeverBelowZero", "[InboxEntry]\nActiveCount=0\n", std::nullopt,
     [](LPCWSTR f) {
         // Asks for 0 - 1 = -1, which is stored as 0.
         InboxRegistry::SetActiveCount(f, InboxRegistry::GetActiveCount(f) - 1);
         return InboxRegistry::GetActiveCount(f);
     },
     0, "[InboxEntry]\nActiveCount=0\n"},
    {"WriteWithBothOptionsOff", kTwoEntries, std::nullopt,
     [](LPCWSTR f) {
         // Both attach options are left off, so the mail folder, its identifier and the local
         // folder set here are not written and the old values remain, TimeFrom included.
         // DoDispatch does not depend on them and is written anyway.
         InboxSettings s;
         s.strMailFolder = L"Other";
         s.strMailFolderEntryID = L"INBOX.Other";
         s.strLocalFolder = L"E:\\Other";
         s.bDoDispatch = TRUE;
         InboxRegistry::WriteInboxSettings(f, L"C:\\Docs\\Fax", s);
         return 0;
     },
     0,
     "[InboxEntry]\nCount=2\nActiveCount=1\n0=C:\\Docs\\Mail\n1=C:\\Docs\\Fax\n"
     "[C:\\Docs\\Fax]\nSetAsInbox=1\nAttachMail=0\nTimeFrom=03/07/2011 14:05:09\n"
     "MailFolder=Inbox\nMailFolderEntryID=INBOX\nMailFolderStoreID=personal\n"
     "AttachFolder=0\nLocalFolder=D:\\Fax\nDoDispatch=1\n"},
    {"WriteKeepsIdentifiersThatComeEmpty", kTwoEntries, std::nullopt,
     [](LPCWSTR f) {
         // The two identifiers are left empty, which keeps the stored INBOX and personal while the
         // folder name changes.
         InboxSettings s;
         s.bAttachMail = TRUE;
         s.strMailFolder = L"Inbox/Sent";
         s.bAttachFolder = TRUE;
         s.strLocalFolder = L"E:\\Scans";
         // The time is written month first: 2 January 2024 becomes 01/02/2024.
         InboxRegistry::WriteInboxSettings(f, L"C:\\Docs\\Fax", s, CTime(2024, 1, 2, 3, 4, 5));
         return 0;
     },
     0,
     "[InboxEntry]\nCount=2\nActiveCount=1\n0=C:\\Docs\\Mail\n1=C:\\Docs\\Fax\n"
     "[C:\\Docs\\Fax]\nSetAsInbox=1\nAttachMail=1\nTimeFrom=01/02/2024 03:04:05\n"
     "MailFolder=Inbox/Sent\nMailFolderEntryID=INBOX\nMailFolderStoreID=personal\n"
     "AttachFolder=1\nLocalFolder=E:\\Scans\nDoDispatch=0\n"},
    {"WriteNewIdentifiers", "[InboxEntry]\nCount=1\n0=C:\\A\n", std::nullopt,
     [](LPCWSTR f) {
         // The section does not exist yet, so the result shows exactly which keys a write makes.
         // LocalFolder is missing because attaching to a folder is off, and SetAsInbox is missing
         // because that flag is MarkInbox's to set.
         InboxSettings s;
         s.bAttachMail = TRUE;
         s.strMailFolder = L"Inbox";
         s.strMailFolderEntryID = L"INBOX";
         s.strMailFolderStoreID = L"work";
         InboxRegistry::WriteInboxSettings(f, L"C:\\A", s, CTime(2011, 3, 7, 14, 5, 9));
         return 0;
     },
     0,
     "[InboxEntry]\nCount=1\n0=C:\\A\n[C:\\A]\nAttachMail=1\nTimeFrom=03/07/2011 14:05:09\n"
     "MailFolder=Inbox\nMailFolderEntryID=INBOX\nMailFolderStoreID=work\nAttachFolder=0\n"
     "DoDispatch=0\n"},
};

// Google Test finds this by argument type and prints the row's name in place of the raw bytes of
// the struct.
void PrintTo(const FileCase& c, std::ostream* os) {
    *os << c.name;
}

class InboxRegistryFileTest : public ::testing::TestWithParam<FileCase> {};

TEST_P(InboxRegistryFileTest, FileBeforeAndAfter) {
    const FileCase& c = GetParam();
    // A new profile for each row, so a row without a text before really starts with no file.
    TestProfile profile;
    if (c.before) {
        WriteDriveFile(kRegistry, *c.before);
    }
    if (c.limit) {
        WriteDriveFile(kLimit, *c.limit);
    }
    EXPECT_EQ(c.operation(kRegistryW), c.answer);
    const std::optional<std::string> after = ReadDriveFile(kRegistry);
    // This has to stop the test on a mismatch, since the comparison below reads c.after without
    // checking it.
    ASSERT_EQ(after.has_value(), c.after.has_value());
    if (after) {
        // The whole text is compared, so the order of keys and the sections an operation should
        // leave alone count as well.
        EXPECT_EQ(WithoutCr(*after), *c.after);
    }
}

// ValuesIn copies the rows when this line is initialised, so it has to come after the table.
INSTANTIATE_TEST_SUITE_P(Rows, InboxRegistryFileTest, ::testing::ValuesIn(kFileCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(InboxRegistryTest, PathComesFromTheHost) {
    TestProfile profile;
    EXPECT_EQ(InboxRegistry::GetInboxRegistryPath(), CString(kRegistryW));
}

TEST(InboxRegistryTest, FoundEntryGivesItsStoredSpelling) {
    TestProfile profile;
    WriteDriveFile(kRegistry, kTwoEntries);
    // The lookup ignores letter case, but strValue gives the path as it stands in the file.
    const InboxEntry e = InboxRegistry::FindInboxEntry(kRegistryW, L"C:\\DOCS\\FAX");
    EXPECT_EQ(e.nIndex, 1);
    EXPECT_EQ(e.strValue, L"C:\\Docs\\Fax");
    EXPECT_EQ(InboxRegistry::GetInboxSection(kRegistryW, 1), L"C:\\Docs\\Fax");
    // Index 7 lies beyond the two entries and gives an empty string.
    EXPECT_EQ(InboxRegistry::GetInboxSection(kRegistryW, 7), L"");
}

TEST(InboxRegistryTest, ReadSettingsOfASectionInAnyCase) {
    TestProfile profile;
    WriteDriveFile(kRegistry, kTwoEntries);
    const InboxSettings s = InboxRegistry::ReadInboxSettings(kRegistryW, L"c:\\docs\\FAX");
    EXPECT_TRUE(s.bAttachMail);
    EXPECT_TRUE(s.bAttachFolder);
    EXPECT_TRUE(s.bDoDispatch);
    EXPECT_EQ(s.strMailFolder, L"Inbox");
    EXPECT_EQ(s.strLocalFolder, L"D:\\Fax");
    // The identifiers are the chooser's to give, never read back.
    EXPECT_TRUE(s.strMailFolderEntryID.IsEmpty());
    EXPECT_TRUE(s.strMailFolderStoreID.IsEmpty());
}

TEST(InboxRegistryTest, TimeFromIsTheLocalTimeNow) {
    TestProfile profile;
    InboxSettings s;
    s.bAttachMail = TRUE;
    // No time is passed, so the current one is used.
    InboxRegistry::WriteInboxSettings(kRegistryW, L"C:\\A", s);
    wchar_t buffer[64] = {};
    GetPrivateProfileStringW(L"C:\\A", L"TimeFrom", L"", buffer, 64, kRegistryW);
    const std::wstring text(buffer);
    EXPECT_TRUE(std::regex_match(std::string(text.begin(), text.end()),
                                 std::regex(R"(\d\d/\d\d/\d{4} \d\d:\d\d:\d\d)")))
        << std::string(text.begin(), text.end());
    // In a stamp such as 03/07/2011 14:05:09 the year is the four characters from position 6. Only
    // the year is compared, since the seconds can move on between the write and this check.
    EXPECT_EQ(text.substr(6, 4), std::to_wstring(CTime::GetCurrentTime().GetYear()));
}

}  // namespace
