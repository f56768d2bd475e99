// The inbox settings dialog as a person sees it: its state from the folder's section, the
// refusals of OK, the space warning, classification, the mail program and the folder chooser.
#include "qdprop/folder/DlgInboxSet.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <string>

#include "DriveFiles.h"
#include "platform/afx/Desktop.h"
#include "platform/afx/FolderBrowser.h"
#include "platform/afx/StepAgent.h"
#include "platform/afx/TreeControl.h"
#include "platform/win32/Profile.h"
#include "siblings/hostkit/Hostkit.h"
#include "support/TestProfile.h"

namespace {

// Each test writes an ini file as the dialog's registry, queues closures as the steps of a person,
// and hands them to RunDialog, which runs the dialog modally and returns what it recorded.
// Expectations about controls sit inside steps, because those windows exist only while the script
// runs; messages, the dialog result and stored values are checked afterwards. A script has to end
// by closing the dialog, with Cancel or an accepted OK. Expected wording is looked up through Text
// by section and key.
constexpr const char* kRegistry = "C:\\QDProp\\Inbox.ini";
// Has to name the same file as the narrow form: fixtures are written through one, while the dialog
// and the profile reads use the other.
constexpr const wchar_t* kRegistryW = L"C:\\QDProp\\Inbox.ini";

constexpr int kAttachMail = 1056;
constexpr int kMailFolder = 1057;
constexpr int kAttachFolder = 1058;
constexpr int kLocalFolder = 1059;
constexpr int kBrowseMail = 1060;
constexpr int kBrowseLocal = 1061;
constexpr int kDoDispatch = 1065;

// Lists the inbox as entry 0, the one RunDialog opens, then gives it a section named after its
// path. Registry("C:\\Inbox", "AttachMail=1\r\n") yields Count=1, 0=C:\Inbox and a [C:\Inbox]
// section holding that flag. The section text brings its own line endings.
std::string Registry(const std::string& inbox, const std::string& section) {
    return "[InboxEntry]\r\nCount=1\r\n0=" + inbox + "\r\n[" + inbox + "]\r\n" + section;
}

// Looks the wording up at run time, so expectations follow the string tables instead of repeating
// them. The zeroed buffer reads as an empty string if nothing is written to it.
std::wstring Text(const char* section, const char* key) {
    wchar_t buffer[520] = {};
    QDC_LoadStringFromFile(buffer, win32::Widen(section).c_str(), win32::Widen(key).c_str(), 0);
    return buffer;
}

// Copies of what a run left behind, usable after the dialog and the agent are gone. An empty
// failure means the script ran through without a step failing.
struct DialogRun {
    INT_PTR result = 0;
    std::string failure;
    std::vector<ShownMessage> shown;
    std::vector<std::wstring> leftOpen;
};

// Runs the dialog on entry 0 of the registry with the given steps.
DialogRun RunDialog(std::vector<CStepAgent::Step> steps) {
    // Messages and open windows are read from one shared desktop, so it is cleared first; tests
    // that run several rows expect only the current row's message.
    CDesktop::Instance().Reset();
    CStepAgent agent;
    for (auto& s : steps) {
        // Moving is harmless to the caller, since the vector was passed by value. Steps are queued
        // in the order given.
        agent.Then(std::move(s));
    }
    // The agent has to be in place before DoModal starts, and it is declared earlier so that it
    // outlives this scope object.
    ScopedAgent scoped(&agent);
    CDlgInboxSet dialog(kRegistryW, 0);
    DialogRun run;
    run.result = dialog.DoModal();
    run.failure = agent.Failure();
    run.shown = CDesktop::Instance().Shown();
    run.leftOpen = CDesktop::Instance().LeftOpen();
    return run;
}

CStepAgent::Step Click(int id) {
    return [id](WindowOperator& op) { op.Click(id); };
}
CStepAgent::Step Choose(std::string path) {
    return [path](WindowOperator& op) { op.Choose(path); };
}

// A name the chooser on top does not offer: the person is told which chooser that is.
CStepAgent::Step ChooseUnlisted(std::string name, std::string caption) {
    // Catching the operator's error here lets the script go on to its next step. If the name is
    // accepted after all, the test fails without stopping the script.
    return [name, caption](WindowOperator& op) {
        try {
            op.Choose(name);
            ADD_FAILURE() << name << " was taken";
        } catch (const OperatorError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "the chooser \"" + caption + "\" is showing, and \"" + name + "\" is not in it");
        }
    };
}
// A message box has to be answered before the script can return to the dialog beneath it.
CStepAgent::Step Answer() {
    return [](WindowOperator& op) { op.Answer("ok"); };
}
CStepAgent::Step Look(std::function<void(WindowOperator&)> look) {
    return look;
}

class DlgInboxSetTest : public ::testing::Test {
  protected:
    // googletest builds a new fixture object for each test, so profile changes are made afresh per
    // test; rows looped inside one test share this object.
    TestProfile profile;
};

// Each Browse button follows its check box and not the stored name: the fax folder has a path, yet
// its button stays disabled until the box is ticked.
TEST_F(DlgInboxSetTest, OpensWithTheStoredSettings) {
    WriteDriveFile(kRegistry, Registry("C:\\Inbox",
                                       "AttachMail=1\r\nMailFolder=Inbox\r\nAttachFolder=0\r\n"
                                       "LocalFolder=C:\\Fax\r\nDoDispatch=1\r\n"));
    const DialogRun run =
        RunDialog({Look([](WindowOperator& op) {
                       EXPECT_EQ(op.Window()->text, Text("QDProp", "IDS_Inbox_TITLE"));
                       EXPECT_TRUE(op.IsChecked(kAttachMail));
                       EXPECT_EQ(op.Text(kMailFolder), L"Inbox");
                       EXPECT_TRUE(op.IsEnabled(kBrowseMail));
                       EXPECT_FALSE(op.IsChecked(kAttachFolder));
                       EXPECT_EQ(op.Text(kLocalFolder), L"C:\\Fax");
                       EXPECT_FALSE(op.IsEnabled(kBrowseLocal));
                       EXPECT_TRUE(op.IsChecked(kDoDispatch));
                       EXPECT_EQ(op.Text(kBrowseLocal), Text("QDDB", "IDS_BROWSE"));
                   }),
                   Click(kAttachFolder),
                   Look([](WindowOperator& op) { EXPECT_TRUE(op.IsEnabled(kBrowseLocal)); }),
                   Click(IDCANCEL)});
    EXPECT_EQ(run.failure, "");
    EXPECT_EQ(run.result, IDCANCEL);
}

TEST_F(DlgInboxSetTest, RefusedOkWritesNothing) {
    struct Row {
        const char* name;
        std::string section;
        std::vector<CStepAgent::Step> steps;
        const char* message;
    };
    // The first two rows tick a box over an empty section, so no folder name exists when OK is
    // clicked. The third needs no steps, as its box is already ticked by the section, and c:\INBOX
    // has to count as equal to C:\Inbox.
    const Row rows[] = {
        {"e-mail ticked without a folder", "", {Click(kAttachMail)}, "IDS_Inbox_Msg_NoEmailFolder"},
        {"fax ticked without a folder", "", {Click(kAttachFolder)}, "IDS_Inbox_Msg_NoLocalFolder"},
        {"fax folder is the inbox in another case",
         "AttachFolder=1\r\nLocalFolder=c:\\INBOX\r\n",
         {},
         "IDS_Inbox_Msg_LoFoSameAsInbox"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string before = Registry("C:\\Inbox", row.section);
        WriteDriveFile(kRegistry, before);
        // The rows are const, so the steps are copied before the common ending is added.
        std::vector<CStepAgent::Step> steps = row.steps;
        steps.push_back(Click(IDOK));
        steps.push_back(Answer());
        steps.push_back(Look([](WindowOperator& op) {
            EXPECT_EQ(op.Window()->templateName, L"1003");  // still open
        }));
        steps.push_back(Click(IDCANCEL));
        const DialogRun run = RunDialog(steps);
        EXPECT_EQ(run.failure, "");
        ASSERT_EQ(run.shown.size(), 1u);
        EXPECT_EQ(run.shown[0].text, Text("QDProp", row.message));
        EXPECT_EQ(run.shown[0].style, 0u);
        // Comparing the whole file also catches a flag written before the refusal, which a check
        // of single keys could miss.
        EXPECT_EQ(ReadDriveFile(kRegistry), before);
    }
}

// Both source boxes start ticked, so one click clears each; DoDispatch is absent and starts clear,
// so one click sets it.
TEST_F(DlgInboxSetTest, BothSourcesOffStoresTheFlagsAndKeepsTheNames) {
    // Without a template, OK with classification ticked would be refused and the dialog would stay
    // open.
    profile.WriteFile("../templates/general.tpl", "a template");
    WriteDriveFile(kRegistry, Registry("C:\\Inbox",
                                       "AttachMail=1\r\nMailFolder=Inbox\r\nAttachFolder=1\r\n"
                                       "LocalFolder=C:\\Fax\r\n"));
    const DialogRun run =
        RunDialog({Click(kAttachMail), Click(kAttachFolder), Click(kDoDispatch), Click(IDOK)});
    EXPECT_EQ(run.failure, "");
    EXPECT_EQ(run.result, IDOK);
    // The default of 9 is a value the dialog does not store here, so a missing key cannot pass for
    // a stored 0.
    EXPECT_EQ(GetPrivateProfileIntW(L"C:\\Inbox", L"AttachMail", 9, kRegistryW), 0u);
    EXPECT_EQ(GetPrivateProfileIntW(L"C:\\Inbox", L"AttachFolder", 9, kRegistryW), 0u);
    EXPECT_EQ(GetPrivateProfileIntW(L"C:\\Inbox", L"DoDispatch", 9, kRegistryW), 1u);
    const std::string after = *ReadDriveFile(kRegistry);
    EXPECT_NE(after.find("MailFolder=Inbox"), std::string::npos);
    EXPECT_NE(after.find("LocalFolder=C:\\Fax"), std::string::npos);
}

// The inbox drive's free space against 3,000,000 bytes of files in the fax folder: a warning
// exactly when the available bytes plus 1,024,000 do not exceed the files' total.
TEST_F(DlgInboxSetTest, SpaceWarningOnTheInboxDrive) {
    struct Row {
        const char* name;
        const char* inbox;
        const char* fax;
        const wchar_t* inboxDrive;  // drive D:'s map entry
        bool warning;
    };
    // The limit lies at 1,976,000 free bytes. With 1,975,999 the sum is 2,999,999, below the
    // 3,000,000 of files, so a warning comes; with 1,976,001 it is 3,000,001 and none comes. On
    // the same drive the space does not matter, even with 10 bytes free, but the last row expects
    // d: and D: to be treated as different drives.
    const Row rows[] = {
        {"2,000,000 free", "D:\\Inbox", "C:\\Fax", L"drive_d, free=2000000", false},
        {"1,500,000 free", "D:\\Inbox", "C:\\Fax", L"drive_d, free=1500000", true},
        {"1,000,000 free", "D:\\Inbox", "C:\\Fax", L"drive_d, free=1000000", true},
        {"1,975,999 free", "D:\\Inbox", "C:\\Fax", L"drive_d, free=1975999", true},
        {"1,976,001 free", "D:\\Inbox", "C:\\Fax", L"drive_d, free=1976001", false},
        {"same drive", "D:\\Inbox", "D:\\Fax", L"drive_d, free=10", false},
        {"c: and D: differ in case only", "d:\\Inbox", "D:\\Fax", L"drive_d, free=10", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Set before any file is written, because drive paths resolve through this map.
        profile.SetHostValue(L"Drives", L"D", row.inboxDrive);
        // Later rows overwrite the same three names, so the total stays at 3,000,000 bytes and
        // does not grow from row to row.
        for (const char* name : {"a.tif", "b.tif", "c.tif"}) {
            WriteDriveFile(std::string(row.fax) + "\\" + name, std::string(1000000, 'x'));
        }
        MakeDriveFolder(std::string(row.fax) + "\\sub");
        // Files in subfolders must not count. If these 4,000,000 bytes were added, the total would
        // be 7,000,000 and the row with 2,000,000 free would wrongly expect no warning.
        WriteDriveFile(std::string(row.fax) + "\\sub\\big.tif", std::string(4000000, 'x'));
        WriteDriveFile(
            kRegistry,
            Registry(row.inbox, std::string("AttachFolder=1\r\nLocalFolder=") + row.fax + "\r\n"));
        std::vector<CStepAgent::Step> steps = {Click(IDOK)};
        if (row.warning) {
            steps.push_back(Answer());
        }
        const DialogRun run = RunDialog(steps);
        EXPECT_EQ(run.failure, "");
        EXPECT_EQ(run.result, IDOK);
        if (row.warning) {
            ASSERT_EQ(run.shown.size(), 1u);
            EXPECT_EQ(run.shown[0].text, Text("QDTree", "IDS_INBOXSETTINGS_WARNING"));
            EXPECT_EQ(run.shown[0].style, static_cast<UINT>(MB_ICONEXCLAMATION));
        } else {
            EXPECT_TRUE(run.shown.empty());
        }
        // A warning only: the settings are stored either way.
        EXPECT_EQ(
            GetPrivateProfileIntW(win32::Widen(row.inbox).c_str(), L"AttachFolder", 9, kRegistryW),
            1u);
    }
}

TEST_F(DlgInboxSetTest, ClassificationNeedsATemplate) {
    WriteDriveFile(kRegistry, Registry("C:\\Inbox", "AttachMail=0\r\n"));
    // No template yet: message, box unticked, "0" stored, the dialog stays open.
    DialogRun run =
        RunDialog({Click(kDoDispatch), Click(IDOK), Answer(),
                   Look([](WindowOperator& op) { EXPECT_FALSE(op.IsChecked(kDoDispatch)); }),
                   Click(IDCANCEL)});
    EXPECT_EQ(run.failure, "");
    EXPECT_EQ(run.result, IDCANCEL);
    ASSERT_EQ(run.shown.size(), 1u);
    EXPECT_EQ(run.shown[0].text, Text("Classtpl", "IDS_ERR_NOCATEGORY_TEMPLET"));
    // The section started without this key, so the 0 was stored by the refused OK even though the
    // dialog was then cancelled.
    EXPECT_EQ(GetPrivateProfileIntW(L"C:\\Inbox", L"DoDispatch", 9, kRegistryW), 0u);

    // The second run reuses the registry left by the first. The stored 0 leaves the box clear, so
    // a single click ticks it again.
    profile.WriteFile("../templates/invoices.tpl", "a template");
    run = RunDialog({Click(kDoDispatch), Click(IDOK)});
    EXPECT_EQ(run.failure, "");
    EXPECT_EQ(run.result, IDOK);
    EXPECT_TRUE(run.shown.empty());
    EXPECT_EQ(GetPrivateProfileIntW(L"C:\\Inbox", L"DoDispatch", 9, kRegistryW), 1u);
}

// The section starts with an old entry id to show that a new choice replaces it. The first IDOK
// closes the chooser, the second the dialog, and only then are the ids read back. The choice is
// typed as "personal: sent" and still matches the listed "personal: Sent".
TEST_F(DlgInboxSetTest, MailFolderThroughTheChooser) {
    WriteDriveFile(kRegistry, Registry("C:\\Inbox", "MailFolderEntryID=OLD\r\n"));
    const DialogRun run = RunDialog(
        {Click(kAttachMail), Click(kBrowseMail), Look([](WindowOperator& op) {
             EXPECT_EQ(op.Window()->items.size(), 0u);
             EXPECT_EQ(GetDlgItem(op.Window(), 101)->items,
                       (std::vector<std::wstring>{L"personal: Inbox", L"personal: Sent"}));
             // Nothing is chosen yet, so the chooser cannot be confirmed.
             EXPECT_FALSE(op.IsEnabled(IDOK));
         }),
         ChooseUnlisted("personal: drafts", "Choose Mail Folder"), Choose("personal: sent"),
         Click(IDOK),
         Look([](WindowOperator& op) { EXPECT_EQ(op.Text(kMailFolder), L"Sent"); }), Click(IDOK)});
    EXPECT_EQ(run.failure, "");
    EXPECT_EQ(run.result, IDOK);
    wchar_t value[520] = {};
    GetPrivateProfileStringW(L"C:\\Inbox", L"MailFolderEntryID", L"", value, 520, kRegistryW);
    EXPECT_STREQ(value, L"INBOX.Sent");
    GetPrivateProfileStringW(L"C:\\Inbox", L"MailFolderStoreID", L"", value, 520, kRegistryW);
    EXPECT_STREQ(value, L"personal");
}

TEST_F(DlgInboxSetTest, MailProgramMissing) {
    struct Row {
        const char* name;
        std::string registry;
    };
    // The mail program counts as missing both when no key names it and when the key points to a
    // file that does not exist.
    const Row rows[] = {
        {"no keys", ""},
        {"application path to a missing file",
         "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\App "
         "Paths\\OUTLOOK.exe]\r\n@=C:\\Gone\\OUTLOOK.EXE\r\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        profile.WriteFile("../registry.ini", row.registry);
        // The box is stored as ticked so that the Browse button is enabled from the start.
        WriteDriveFile(kRegistry, Registry("C:\\Inbox", "AttachMail=1\r\n"));
        const DialogRun run = RunDialog({Click(kBrowseMail), Answer(), Click(IDCANCEL)});
        EXPECT_EQ(run.failure, "");
        ASSERT_EQ(run.shown.size(), 1u);
        EXPECT_EQ(run.shown[0].text, Text("QDProp", "IDS_Inbox_MsgNoOutLook"));
        EXPECT_EQ(run.shown[0].style, static_cast<UINT>(MB_ICONEXCLAMATION));
    }
}

TEST_F(DlgInboxSetTest, ChooserConfirmsOnlyUsableFolders) {
    profile.SetHostValue(L"Drives", L"E", L"drive_e, cdrom");
    for (const char* folder : {"C:\\Fax", "C:\\Windows\\System32", "C:\\WINDOWS2", "C:\\Locked",
                               "C:\\Program Files\\Tools", "E:\\Scans"}) {
        MakeDriveFolder(folder);
    }
    // Mode 0500 leaves the folder readable and searchable but takes away write permission.
    chmod(DriveLinuxPath("C:\\Locked").c_str(), 0500);
    struct Row {
        const char* name;
        const char* folder;
        bool ok;
        bool newFolder;
    };
    // OK and New Folder are judged separately: the Windows folder cannot be confirmed but still
    // allows a new folder, while a read-only place or a virtual folder allows neither.
    const Row rows[] = {
        {"writable folder", "C:\\Fax", true, true},
        {"Windows folder", "C:\\Windows", false, true},
        {"below the Windows folder", "C:\\Windows\\System32", false, true},
        {"a sibling named like it", "C:\\WINDOWS2", false, true},
        {"below Program Files", "C:\\Program Files\\Tools", false, true},
        {"not writable", "C:\\Locked", false, false},
        {"CD-ROM drive", "E:\\Scans", false, false},
        {"virtual folder", "Computer", false, false},
    };
    WriteDriveFile(kRegistry, Registry("C:\\Inbox", "AttachFolder=1\r\nLocalFolder=C:\\Fax\r\n"));
    std::vector<CStepAgent::Step> steps = {
        Click(kBrowseLocal), Look([](WindowOperator& op) {
            // The chooser opens on the current fax folder.
            const HTREEITEM selected = TreeSelection(GetDlgItem(op.Window(), kFolderBrowserTreeId));
            // Stops this step before the null item would be dereferenced; the lambda returns void,
            // as ASSERT macros require.
            ASSERT_NE(selected, nullptr);
            EXPECT_EQ(selected->text, L"Fax");
            EXPECT_EQ(selected->parent->text, L"System (C:)");
            EXPECT_EQ(op.Text(kFolderBrowserTitleId), Text("QDProp", "IDS_INBOX_BROWSE"));
        })};
    for (const Row& row : rows) {
        steps.push_back(Choose(row.folder));
        steps.push_back(Look([row](WindowOperator& op) {
            // The trace belongs inside the step, because the expectations run later in RunDialog,
            // when a trace set in the loop would already have ended.
            SCOPED_TRACE(row.name);
            EXPECT_EQ(op.IsEnabled(IDOK), row.ok);
            EXPECT_EQ(op.IsEnabled(kFolderBrowserNewFolderId), row.newFolder);
        }));
    }
    steps.push_back(Choose("C:\\Windows"));
    steps.push_back(Click(IDCANCEL));  // cancelled: the fax folder stays
    steps.push_back(Look([](WindowOperator& op) { EXPECT_EQ(op.Text(kLocalFolder), L"C:\\Fax"); }));
    steps.push_back(Click(kBrowseLocal));
    steps.push_back(ChooseUnlisted("C:\\No such folder", "Browse For Folder"));
    // This Linux path leaves WINDOWS2, enters Program Files and leaves it again, which ends at the
    // root of drive C.
    steps.push_back(Choose(DriveLinuxPath("C:\\WINDOWS2") + "/../Program Files/.."));
    // The two parent steps lead from tools back to the root, so the path means c:\docs; the box
    // then shows C:\Docs, with the folder's own spelling.
    steps.push_back(Choose("c:\\program files\\tools\\..\\..\\docs"));
    steps.push_back(Click(IDOK));
    steps.push_back(
        Look([](WindowOperator& op) { EXPECT_EQ(op.Text(kLocalFolder), L"C:\\Docs"); }));
    steps.push_back(Click(IDCANCEL));
    const DialogRun run = RunDialog(steps);
    EXPECT_EQ(run.failure, "");
    EXPECT_TRUE(run.leftOpen.empty());
}

}  // namespace
