// The folder property dialog through ShowFolderProp, as a person sees it: texts, the date from
// and back into the record, and the inbox box with its registry file.
#include "qdprop/ShowFolderProp.h"

#include <gtest/gtest.h>
#include <utime.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "DriveFiles.h"
#include "platform/afx/Desktop.h"
#include "platform/afx/ModuleState.h"
#include "platform/afx/StepAgent.h"
#include "platform/win32/Profile.h"
#include "qdprop/folder/FolderPaths.h"
#include "siblings/hostkit/Hostkit.h"
#include "support/TestProfile.h"

namespace {

// Drives the folder property dialog with scripted steps and then checks the record, the messages
// shown and the inbox registry. Show queues the steps in an agent, runs ShowFolderProp and returns
// what happened; each step acts on whichever dialog is open by then, so their order must follow
// the dialogs. The registry and the limit are INI files on the test drive, which a test writes
// before the dialog opens and reads back after it closes. Ticking the box already stores an entry,
// while the inbox settings themselves are stored on OK.
constexpr const char* kRegistry = "C:\\QDProp\\Inbox.ini";
// The same path in wide characters for the profile functions; the two must be changed together, or
// a test would write one file and read another.
constexpr const wchar_t* kRegistryW = L"C:\\QDProp\\Inbox.ini";
constexpr const char* kLimit = "C:\\QDProp\\InboxLimit.ini";
constexpr const wchar_t* kFolder = L"C:\\Docs\\Inbox";

constexpr int kDate = 1001;
constexpr int kTitle = 1002;
constexpr int kAuthor = 1003;
constexpr int kMemo = 1005;
constexpr int kSetAsInbox = 1054;
constexpr int kSettings = 1055;
// This id and the next belong to the settings dialog that kSettings opens. Ids are unique within
// one dialog only: the glossary dialog uses 1056 for a button of its own.
constexpr int kAttachMail = 1056;
constexpr int kBrowseMail = 1060;

// Looks up an expected text by its key, so the tests compare with the string file and do not break
// when its wording changes.
std::wstring Text(const wchar_t* section, const wchar_t* key) {
    wchar_t buffer[520] = {};
    QDC_LoadStringFromFile(buffer, section, key, 0);
    return buffer;
}

// The default -99 is a value no test stores, so a missing key can be told from a stored 0. The
// profile function returns it as an unsigned number, and the cast brings the sign back.
int Int(const wchar_t* section, const wchar_t* key, int def = -99) {
    return static_cast<int>(GetPrivateProfileIntW(section, key, def, kRegistryW));
}

// Month and day have no leading zero, while OK writes them back as "03" and "07". That difference
// shows whether the dialog has written to the record.
FolderPropRecord Record() {
    FolderPropRecord r;
    r.strPath = kFolder;
    r.strTitle = kFolder;
    r.strAuthor = L"Ann^Bob";
    r.strKeywords = L"tax";
    r.strMemo = L"old memo";
    r.strYear = L"2010";
    r.strMonth = L"3";
    r.strDay = L"7";
    return r;
}

// Results of one run, copied out of the agent and the desktop so that they outlast the next reset.
struct FolderRun {
    int result = 0;
    std::string failure;
    std::vector<ShownMessage> shown;
    std::vector<std::wstring> leftOpen;
};

// Takes the steps by value because they are moved into the agent; a caller's own vector is left
// whole. A failed step is returned in the result and not reported here, so the caller has to check
// it.
FolderRun Show(FolderPropRecord& record, std::vector<CStepAgent::Step> steps) {
    // Tests call Show several times in a loop, and messages of an earlier run would otherwise be
    // counted with this one's.
    CDesktop::Instance().Reset();
    CStepAgent agent;
    for (auto& s : steps) {
        agent.Then(std::move(s));
    }
    // The agent must be registered before the dialog opens, as ShowFolderProp does not return
    // until the steps have closed it.
    ScopedAgent scoped(&agent);
    FolderRun run;
    run.result = ShowFolderProp(&record);
    run.failure = agent.Failure();
    run.shown = CDesktop::Instance().Shown();
    run.leftOpen = CDesktop::Instance().LeftOpen();
    return run;
}

CStepAgent::Step Click(int id) {
    // The id is captured by value, since the step runs long after this function has returned.
    return [id](WindowOperator& op) { op.Click(id); };
}

SYSTEMTIME PickerTime(WindowOperator& op) {
    // Read from the control itself because the picker is hidden and shows a person nothing.
    return op.Control(kDate)->time;
}

class DlgFolderPropTest : public ::testing::Test {
  protected:
    // The profile member is constructed before SetUp runs, so the folder is made on that profile's
    // drive.
    void SetUp() override { MakeDriveFolder("C:\\Docs\\Inbox"); }
    TestProfile profile;
};

TEST_F(DlgFolderPropTest, ReturnsOneEitherWayAndRestoresTheModuleState) {
    // The caller's own state, whose resources hold no folder dialog.
    AFX_MODULE_STATE host;
    // The address serves as a handle that is not null and matches no module with resources. The
    // dialog can thus be found only if ShowFolderProp switches to its own module state.
    host.m_hCurrentInstanceHandle = host.m_hCurrentResourceHandle =
        reinterpret_cast<HINSTANCE>(&host);
    AFX_MAINTAIN_STATE2 callerState(&host);
    for (const int button : {IDOK, IDCANCEL}) {
        SCOPED_TRACE(button);
        FolderPropRecord record = Record();
        bool shown = false;
        const FolderRun run = Show(record, {[&](WindowOperator& op) {
                                       // The template name proves that the dialog was really
                                       // built, which the return value cannot, being 1 for both
                                       // buttons.
                                       shown = op.Window()->templateName == L"1000";
                                       op.Click(button);
                                   }});
        EXPECT_TRUE(shown);
        EXPECT_EQ(run.result, 1);
        // Whatever state was switched to during the call, the caller's must be current again
        // afterwards, on OK and on Cancel alike.
        EXPECT_EQ(AfxGetModuleState(), &host);
    }
}

TEST_F(DlgFolderPropTest, ShowsTheRecordAndWritesItBackOnOk) {
    FolderPropRecord record = Record();
    const FolderRun run =
        Show(record, {[](WindowOperator& op) {
                 EXPECT_EQ(op.Window()->text, Text(L"QDProp", L"IDS_FOLDERPROPTITLE"));
                 EXPECT_EQ(op.Text(kSettings), Text(L"Briskoqd", L"IDS_SETTING"));
                 EXPECT_EQ(op.Text(kTitle), kFolder);
                 EXPECT_EQ(op.Text(kAuthor), L"Ann^Bob");
                 EXPECT_EQ(op.Text(kMemo), L"old memo");
                 // The picker is hidden but still carries the date from the record to the dialog
                 // and back, so its time is checked even though nobody sees it.
                 EXPECT_FALSE(op.IsVisible(kDate));
                 const SYSTEMTIME t = PickerTime(op);
                 EXPECT_EQ(t.wYear, 2010);
                 EXPECT_EQ(t.wMonth, 3);
                 EXPECT_EQ(t.wDay, 7);
                 EXPECT_EQ(t.wHour, 0);
                 EXPECT_TRUE(op.IsEnabled(kSetAsInbox));
                 // The settings become usable once the box is ticked; this folder is not an inbox
                 // yet.
                 EXPECT_FALSE(op.IsEnabled(kSettings));
                 op.Type(kMemo, L"first line\r\nsecond line");
                 op.Click(IDOK);
             }});
    EXPECT_EQ(run.failure, "");
    EXPECT_EQ(record.strYear, L"2010");
    EXPECT_EQ(record.strMonth, L"03");
    EXPECT_EQ(record.strDay, L"07");
    EXPECT_EQ(record.strMemo, L"first line\r\nsecond line");
    EXPECT_EQ(record.strAuthor, L"Ann^Bob");
    EXPECT_EQ(record.strPath, kFolder);
    // An unticked box on an unregistered folder registers nothing; the count is rewritten.
    std::string after = ReadDriveFile(kRegistry).value_or("");
    // Drops the carriage returns so that the comparison does not depend on which line ends the
    // registry was written with.
    std::erase(after, '\r');
    EXPECT_EQ(after, "[InboxEntry]\nActiveCount=0\n");
}

TEST_F(DlgFolderPropTest, MissingOrImpossibleDateTakesTheTitlesModificationTime) {
    // 2005-06-15 12:00 local time.
    std::tm tm{};
    // tm_year counts from 1900 and tm_mon from 0, so 105 and 5 mean June 2005.
    tm.tm_year = 105;
    tm.tm_mon = 5;
    tm.tm_mday = 15;
    tm.tm_hour = 12;
    // Lets mktime work out whether summer time applies; a fixed choice could move the time by an
    // hour.
    tm.tm_isdst = -1;
    const time_t noon = mktime(&tm);
    const utimbuf times{noon, noon};
    // Must come after the folder is made and before the dialog opens. The time survives all the
    // rows because the registry lies in another folder, so OK writes nothing into this one.
    ASSERT_EQ(utime(DriveLinuxPath("C:\\Docs\\Inbox").c_str(), &times), 0);
    struct Row {
        const char* name;
        const wchar_t* year;
        const wchar_t* month;
        const wchar_t* day;
    };
    // One bad part discards the whole date: in the row with month 13 the valid year 2010 and day 7
    // are not kept either.
    const Row rows[] = {
        {"month empty", L"2010", L"", L"7"},
        {"month 13", L"2010", L"13", L"7"},
        {"year before 1900", L"1899", L"12", L"31"},
        {"day 32", L"2010", L"1", L"32"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FolderPropRecord record = Record();
        record.strYear = row.year;
        record.strMonth = row.month;
        record.strDay = row.day;
        const FolderRun run = Show(record, {Click(IDOK)});
        EXPECT_EQ(run.failure, "");
        EXPECT_EQ(record.strYear, L"2005");
        EXPECT_EQ(record.strMonth, L"06");
        EXPECT_EQ(record.strDay, L"15");
    }
}

TEST_F(DlgFolderPropTest, DayPastTheMonthRollsOver) {
    FolderPropRecord record = Record();
    record.strMonth = L"2";
    // February 2010 has 28 days, so day 31 lies 3 days past its end and becomes 3 March. A day up
    // to 31 is carried over in this way, whereas day 32 counts as impossible in the test above.
    record.strDay = L"31";
    Show(record, {Click(IDOK)});
    EXPECT_EQ(record.strMonth, L"03");
    EXPECT_EQ(record.strDay, L"03");
}

// Which of the box and "Settings..." a person can use, by the folder's state.
TEST_F(DlgFolderPropTest, InboxControlsByDriveLimitAndState) {
    // Declares E: as a CD-ROM drive, where the box and the settings stay disabled whether or not
    // the folder is an inbox.
    profile.SetHostValue(L"Drives", L"E", L"drive_e, cdrom");
    struct Row {
        const char* name;
        const wchar_t* path;
        const char* registry;
        const char* limit;
        bool box, settings, checked;
    };
    // The limit rows hold 2 active inboxes of 2 allowed. A folder that is not an inbox cannot be
    // ticked any more, but one that already is keeps its box, so a person can still untick it. The
    // last row lists the path in other letter case than its section, so it also needs a lookup
    // that ignores case.
    const Row rows[] = {
        {"unregistered", kFolder, nullptr, nullptr, true, false, false},
        {"CD-ROM, not an inbox", L"E:\\Scans", nullptr, nullptr, false, false, false},
        {"CD-ROM, an inbox", L"E:\\Scans",
         "[InboxEntry]\nCount=1\n0=E:\\Scans\n[E:\\Scans]\nSetAsInbox=1\n", nullptr, false, false,
         true},
        {"limit reached, not an inbox", kFolder, "[InboxEntry]\nActiveCount=2\n",
         "[InboxSetting]\nLimitCount=2\n", false, false, false},
        {"limit reached, an inbox", kFolder,
         "[InboxEntry]\nActiveCount=2\nCount=1\n0=c:\\docs\\INBOX\n[C:\\Docs\\Inbox]\n"
         "SetAsInbox=1\n",
         "[InboxSetting]\nLimitCount=2\n", true, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Rows with a null text need the file to be absent, not left over from the row before;
        // removing a file that does not exist does no harm.
        std::remove(DriveLinuxPath(kRegistry).c_str());
        std::remove(DriveLinuxPath(kLimit).c_str());
        if (row.registry != nullptr) {
            WriteDriveFile(kRegistry, row.registry);
        }
        if (row.limit != nullptr) {
            WriteDriveFile(kLimit, row.limit);
        }
        // Kept as an optional, so that a registry missing before the run must still be missing
        // after it.
        const std::optional<std::string> before = ReadDriveFile(kRegistry);
        FolderPropRecord record = Record();
        record.strPath = row.path;
        const FolderRun run = Show(record, {[&](WindowOperator& op) {
                                                EXPECT_EQ(op.IsEnabled(kSetAsInbox), row.box);
                                                EXPECT_EQ(op.IsEnabled(kSettings), row.settings);
                                                EXPECT_EQ(op.IsChecked(kSetAsInbox), row.checked);
                                            },
                                            Click(IDOK)});
        EXPECT_EQ(run.failure, "");
        // Compared just for a disabled box: with an enabled one OK rewrites the active count, so
        // the file may rightly differ.
        if (!row.box) {
            EXPECT_EQ(ReadDriveFile(kRegistry), before);  // OK left the registry alone
        }
    }
}

TEST_F(DlgFolderPropTest, TickThenCancelRegistersTheFolder) {
    FolderPropRecord record = Record();
    const FolderRun run =
        Show(record,
             {Click(kSetAsInbox), [](WindowOperator& op) { EXPECT_TRUE(op.IsEnabled(kSettings)); },
              Click(IDCANCEL)});
    EXPECT_EQ(run.failure, "");
    // The tick alone stored the list entry, and Cancel does not take it back. SetAsInbox is still
    // missing, which the -99 below shows, so the folder is listed but not yet an active inbox.
    EXPECT_EQ(Int(L"InboxEntry", L"Count"), 1);
    wchar_t value[520] = {};
    GetPrivateProfileStringW(L"InboxEntry", L"0", L"", value, 520, kRegistryW);
    EXPECT_STREQ(value, kFolder);
    EXPECT_EQ(Int(kFolder, L"SetAsInbox"), -99);
    EXPECT_EQ(record.strMonth, L"3");  // Cancel leaves the record alone
}

TEST_F(DlgFolderPropTest, TickChooseAMailFolderAndOk) {
    WriteDriveFile(kRegistry, "[InboxEntry]\nActiveCount=1\n");
    FolderPropRecord record = Record();
    // The steps go down through the settings to the mail folder chooser. The three OKs then close
    // the chooser, the settings and the folder dialog, innermost first; one too few would leave a
    // dialog open.
    const FolderRun run =
        Show(record, {Click(kSetAsInbox), Click(kSettings), Click(kAttachMail), Click(kBrowseMail),
                      [](WindowOperator& op) { op.Choose("personal: Inbox"); }, Click(IDOK),
                      Click(IDOK), Click(IDOK)});
    EXPECT_EQ(run.failure, "");
    EXPECT_TRUE(run.leftOpen.empty());
    EXPECT_EQ(Int(kFolder, L"SetAsInbox"), 1);
    EXPECT_EQ(Int(kFolder, L"AttachMail"), 1);
    // Raised from the 1 written above. Count is kept apart from it: that one numbers the listed
    // folders, and this folder is the first on the list.
    EXPECT_EQ(Int(L"InboxEntry", L"ActiveCount"), 2);
    EXPECT_EQ(Int(L"InboxEntry", L"Count"), 1);
}

TEST_F(DlgFolderPropTest, OkWithoutASourceKeepsTheDialogOpen) {
    FolderPropRecord record = Record();
    // No mail or other folder is chosen before OK, so a message appears and has to be answered.
    // The dialog is then still there and needs the Cancel at the end.
    const FolderRun run =
        Show(record, {Click(kSetAsInbox), [](WindowOperator& op) { op.Type(kMemo, L"new"); },
                      Click(IDOK), [](WindowOperator& op) { op.Answer("ok"); },
                      [&record](WindowOperator& op) {
                          EXPECT_EQ(op.Window()->templateName, L"1000");
                          // Already written before the refusal.
                          EXPECT_EQ(record.strMemo, L"new");
                          EXPECT_EQ(record.strMonth, L"03");
                      },
                      Click(IDCANCEL)});
    EXPECT_EQ(run.failure, "");
    // An ASSERT, because the next lines read the first message.
    ASSERT_EQ(run.shown.size(), 1u);
    EXPECT_EQ(run.shown[0].text, Text(L"QDProp", L"IDS_Inbox_Msg_NoSetting"));
    EXPECT_EQ(run.shown[0].style, 0u);
    // The refusal leaves the folder's settings unstored, although the record itself has been
    // updated.
    EXPECT_EQ(Int(kFolder, L"SetAsInbox"), -99);
}

TEST_F(DlgFolderPropTest, OkOnAnInboxSwitchesItOffOrKeepsTheCount) {
    const std::string inbox =
        "[InboxEntry]\nCount=1\nActiveCount=3\n0=C:\\Docs\\Inbox\n[C:\\Docs\\Inbox]\n"
        "SetAsInbox=1\nAttachMail=1\nMailFolder=Inbox\nAttachFolder=1\nLocalFolder=D:\\Fax\n";
    struct Row {
        const char* name;
        bool untick;
        int active;
        int setAsInbox;
        int attachFolder;
    };
    // Unticking lowers the active count from 3 to 2 and clears both flags. Staying ticked must
    // leave it at 3: an inbox that is confirmed again is not counted twice.
    const Row rows[] = {{"untick", true, 2, 0, 0}, {"stay ticked", false, 3, 1, 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Written anew for each row, since the first row changes both the count and the flags.
        WriteDriveFile(kRegistry, inbox);
        FolderPropRecord record = Record();
        std::vector<CStepAgent::Step> steps;
        if (row.untick) {
            steps.push_back(Click(kSetAsInbox));
            steps.push_back([](WindowOperator& op) { EXPECT_FALSE(op.IsEnabled(kSettings)); });
        }
        steps.push_back(Click(IDOK));
        const FolderRun run = Show(record, steps);
        EXPECT_EQ(run.failure, "");
        EXPECT_EQ(Int(L"InboxEntry", L"ActiveCount"), row.active);
        EXPECT_EQ(Int(kFolder, L"SetAsInbox"), row.setAsInbox);
        EXPECT_EQ(Int(kFolder, L"AttachFolder"), row.attachFolder);
        // Unticking does not remove the folder from the list; its entry stays, switched off.
        EXPECT_EQ(Int(L"InboxEntry", L"Count"), 1);
    }
}

// A folder whose name holds "]" is an inbox like any other: its section reads back.
TEST_F(DlgFolderPropTest, FolderWithBracketsBecomesAnInbox) {
    MakeDriveFolder("C:\\Docs\\Q1 [2026]");
    FolderPropRecord record = Record();
    record.strPath = record.strTitle = L"C:\\Docs\\Q1 [2026]";
    const FolderRun run =
        Show(record, {Click(kSetAsInbox), Click(kSettings), Click(kAttachMail), Click(kBrowseMail),
                      [](WindowOperator& op) { op.Choose("personal: Inbox"); }, Click(IDOK),
                      Click(IDOK), Click(IDOK)});
    EXPECT_EQ(run.failure, "");
    EXPECT_TRUE(run.shown.empty());
    // The section line reads [C:\Docs\Q1 [2026]]. A reader that ended the name at the first
    // closing bracket would see "C:\Docs\Q1 [2026", find no such section here and return -99.
    EXPECT_EQ(Int(L"C:\\Docs\\Q1 [2026]", L"SetAsInbox"), 1);
    EXPECT_EQ(Int(L"InboxEntry", L"ActiveCount"), 1);
}

// A registration the registry cannot store is never silent: the person reads why, the box is
// no longer ticked (so Settings stores nothing for a folder without a section), and the
// registry is left as it was, with no file of ours beside it.
TEST_F(DlgFolderPropTest, RegistryThatCannotBeWrittenSaysWhy) {
    const std::string registry = DriveLinuxPath(kRegistry);
    // A line break is allowed in a Linux folder name, but an INI file is read line by line, so
    // such a path can be neither a value nor a section name.
    MakeDriveFolder("C:\\Docs\\line\nbreak");
    const struct {
        const char* name;
        // Puts the registry into the state that makes storing fail. It runs after the old one is
        // removed and before the state is recorded for comparison.
        std::function<void()> make;
        const wchar_t* reasonKey;
        // Rows that name no folder of their own fall back to the usual one.
        const wchar_t* folder = kFolder;
    } rows[] = {
        {"a line break in the folder's path", [&] { WriteDriveFile(kRegistry, "[InboxEntry]\n"); },
         L"IDS_Inbox_Msg_StoreName", L"C:\\Docs\\line\nbreak"},
        {"read-only file",
         [&] {
             WriteDriveFile(kRegistry, "[InboxEntry]\nCount=0\n");
             chmod(registry.c_str(), 0444);
         },
         L"IDS_Inbox_Msg_StoreReadOnly"},
        {"a folder in its place", [&] { std::filesystem::create_directories(registry); },
         L"IDS_Inbox_Msg_StoreNotAFile"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // remove_all, because the registry may be a folder in one of the rows and a plain remove
        // would fail on one with contents.
        std::filesystem::remove_all(registry);
        row.make();
        const auto before = std::filesystem::status(registry).type();
        // The content is read for a regular file only; in the row with a folder in its place there
        // are no bytes to compare, and the type check has to do.
        const std::string bytesBefore =
            before == std::filesystem::file_type::regular ? *ReadDriveFile(kRegistry) : "";
        FolderPropRecord record = Record();
        record.strPath = record.strTitle = row.folder;
        // The message comes at the tick and not at OK, so it is answered before the box is looked
        // at.
        const FolderRun run =
            Show(record, {Click(kSetAsInbox), [](WindowOperator& op) { op.Answer("ok"); },
                          [](WindowOperator& op) {
                              EXPECT_FALSE(op.IsChecked(kSetAsInbox));
                              EXPECT_FALSE(op.IsEnabled(kSettings));
                          },
                          Click(IDCANCEL)});
        EXPECT_EQ(run.failure, "");
        ASSERT_EQ(run.shown.size(), 1u);
        std::wstring reason = Text(L"QDProp", row.reasonKey);
        // The reason text must contain a %s for the path. Without one, find returns npos and
        // replace throws, so the test fails.
        reason.replace(reason.find(L"%s"), 2, kRegistryW);
        EXPECT_EQ(run.shown[0].text, Text(L"QDProp", L"IDS_Inbox_Msg_NotStored") + L"\n" + reason);
        EXPECT_EQ(std::filesystem::status(registry).type(), before);
        if (before == std::filesystem::file_type::regular) {
            EXPECT_EQ(ReadDriveFile(kRegistry), bytesBefore);
        }
        std::vector<std::string> names;
        for (const auto& entry :
             std::filesystem::directory_iterator(std::filesystem::path(registry).parent_path())) {
            names.push_back(entry.path().filename().string());
        }
        // Counts every name that contains "Inbox.ini", so a temporary or backup file named after
        // the registry and left behind would raise the number above 1. InboxLimit.ini does not
        // match.
        EXPECT_EQ(std::count_if(names.begin(), names.end(),
                                [](const std::string& n) { return n.find("Inbox.ini") != n.npos; }),
                  1);
        std::filesystem::remove_all(registry);
    }
}

TEST_F(DlgFolderPropTest, UnmarkWithCountZeroKeepsZero) {
    // The count disagrees with the list on purpose: one folder is active while ActiveCount says 0.
    // Unticking must then stop at 0 and not store -1.
    WriteDriveFile(kRegistry,
                   "[InboxEntry]\nCount=1\nActiveCount=0\n0=C:\\Docs\\Inbox\n[C:\\Docs\\Inbox]\n"
                   "SetAsInbox=1\n");
    FolderPropRecord record = Record();
    Show(record, {Click(kSetAsInbox), Click(IDOK)});
    EXPECT_EQ(Int(L"InboxEntry", L"ActiveCount"), 0);
    EXPECT_EQ(Int(kFolder, L"SetAsInbox"), 0);
}

// The "+/-" buttons: the glossary dialog edits the stored field; OK brings its text back into
// the record on the folder dialog's OK, Cancel changes nothing.
TEST_F(DlgFolderPropTest, GlossaryButtonsEditAuthorsAndKeywords) {
    constexpr int kKeywords = 1004;
    constexpr int kKeywordsGlossary = 1011;
    constexpr int kAuthorGlossary = 1012;
    // Ids inside the glossary dialog. They stay local to this test because the same numbers mean
    // other controls in the inbox settings.
    constexpr int kGlossaryName = 1059;
    constexpr int kGlossaryAdd = 1056;
    FolderPropRecord record = Record();
    const FolderRun run = Show(
        record, {Click(kAuthorGlossary),
                 [](WindowOperator& op) {
                     EXPECT_EQ(op.Window()->templateName, L"1054");
                     EXPECT_EQ(op.Window()->text, Text(L"QDProp", L"IDS_ADDREMOVE_AUTHOR"));
                     // The stored text is split at each "^" into one item per author, and OK joins
                     // the items again, so "Ann^Bob" with "Cy" added becomes "Ann^Bob^Cy".
                     EXPECT_EQ(GetDlgItem(op.Window(), 1058)->items,
                               (std::vector<std::wstring>{L"Ann", L"Bob"}));
                     op.Type(kGlossaryName, L"Cy");
                 },
                 Click(kGlossaryAdd), Click(IDOK),
                 [](WindowOperator& op) { EXPECT_EQ(op.Text(kAuthor), L"Ann^Bob^Cy"); },
                 Click(kKeywordsGlossary),
                 [](WindowOperator& op) {
                     EXPECT_EQ(op.Window()->text, Text(L"QDProp", L"IDS_ADDREMOVE_KEYWORDR"));
                     // Added to the list and then cancelled, so the new word must reach neither
                     // the field nor the record.
                     op.Type(kGlossaryName, L"ignored");
                 },
                 Click(kGlossaryAdd), Click(IDCANCEL),
                 [](WindowOperator& op) { EXPECT_EQ(op.Text(kKeywords), L"tax"); }, Click(IDOK)});
    EXPECT_EQ(run.failure, "");
    EXPECT_TRUE(run.leftOpen.empty());
    // The record takes over the glossary's result at the folder dialog's own OK, which is the last
    // step above.
    EXPECT_EQ(record.strAuthor, L"Ann^Bob^Cy");
    EXPECT_EQ(record.strKeywords, L"tax");
}

TEST(FolderPathsTest, DriveRoot) {
    EXPECT_EQ(DriveRootOf(L"C:\\Docs\\A"), L"C:\\");
    // A path without a drive letter has no drive root and gives an empty text.
    EXPECT_EQ(DriveRootOf(L"srv/docs"), L"");
}

}  // namespace
