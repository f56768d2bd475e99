// The folder chooser as a person uses it: the drives under "Computer" by their labels, the
// folder it opens on with its siblings, folders listed only when opened, Make New Folder named
// in place, F2, the names the file system refuses, and the callback's say over OK throughout.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "DriveFiles.h"
#include "platform/afx/Desktop.h"
#include "platform/afx/FolderBrowser.h"
#include "platform/afx/StepAgent.h"
#include "platform/afx/TreeControl.h"
#include "support/TestProfile.h"

namespace {

namespace fs = std::filesystem;

// This is what one pass through the chooser leaves behind, filled in by RunChooser and by the
// callback. The tests check it after the modal call has returned, while checks on live windows sit
// inside the steps.
struct ChooserRun {
    std::wstring chosen;               // empty: cancelled
    std::vector<std::wstring> heard;   // the paths BFFM_SELCHANGED told, in order
    std::vector<ShownMessage> shown;
    std::string failure;
};

// The chooser hands this back to BrowseCallback as its data argument. RunChooser keeps it on its
// stack, so it must live until SHBrowseForFolderW returns. The heard pointer leads into the
// ChooserRun being filled.
struct Callback {
    std::wstring initial;
    std::vector<std::wstring>* heard;
};

// Opens on the initial folder; OK only for a folder whose name does not start with "No".
int BrowseCallback(HWND hwnd, UINT message, LPARAM lParam, LPARAM data) {
    // The data argument carries the address that RunChooser stored in info.lParam.
    auto* callback = reinterpret_cast<Callback*>(data);
    if (message == BFFM_INITIALIZED) {
        // TRUE in wParam says that lParam is a path string; with FALSE it would be read as an item
        // ID list.
        SendMessageW(hwnd, BFFM_SETSELECTIONW, TRUE,
                     reinterpret_cast<LPARAM>(callback->initial.c_str()));
    } else if (message == BFFM_SELCHANGED) {
        // The buffer starts zeroed, so an item without a file-system path, such as Computer, is
        // recorded as an empty string and also fails the path[0] test below.
        wchar_t path[MAX_PATH] = {};
        SHGetPathFromIDListW(reinterpret_cast<LPCITEMIDLIST>(lParam), path);
        callback->heard->push_back(path);
        // Takes the part after the last backslash: in D:\Docs\NoEntry that backslash is at 7, so
        // substr(8) gives NoEntry. Without a backslash rfind gives npos, npos + 1 wraps to 0 and
        // the whole string is kept.
        const std::wstring name = std::wstring(path).substr(std::wstring(path).rfind(L'\\') + 1);
        // The OK state travels in lParam. The rfind call with position 0 is a starts-with test and
        // minds letter case, so both NoEntry and Nothing turn OK off.
        SendMessageW(hwnd, BFFM_ENABLEOK, 0, path[0] != 0 && name.rfind(L"No", 0) != 0);
    }
    return 0;
}

// Runs the chooser once from start to end. The modal call does not return until the chooser
// closes, so the steps are queued on the agent beforehand and the last one has to close it.
// Resetting the desktop first keeps messages of an earlier run out of run.shown.
ChooserRun RunChooser(const std::wstring& initial, std::vector<CStepAgent::Step> steps) {
    CDesktop::Instance().Reset();
    CStepAgent agent;
    for (auto& s : steps) {
        agent.Then(std::move(s));
    }
    // The agent has to be installed before the modal call starts. It is declared after the agent
    // it points to, so it is destroyed first.
    ScopedAgent scoped(&agent);
    ChooserRun run;
    // The callback writes straight into run.heard, and only while the chooser is open, so
    // returning run by value afterwards leaves no pointer in use.
    Callback callback{initial, &run.heard};
    BROWSEINFOW info;
    info.lpszTitle = L"Choose a folder";
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
    info.lpfn = BrowseCallback;
    info.lParam = reinterpret_cast<LPARAM>(&callback);
    // A null result means the chooser was cancelled, and run.chosen then stays empty.
    if (LPITEMIDLIST chosen = SHBrowseForFolderW(&info); chosen != nullptr) {
        wchar_t path[MAX_PATH] = {};
        SHGetPathFromIDListW(chosen, path);
        run.chosen = path;
        // The returned item ID list belongs to the caller. It is freed only after its path has
        // been copied out.
        CoTaskMemFree(chosen);
    }
    run.failure = agent.Failure();
    run.shown = CDesktop::Instance().Shown();
    return run;
}

HWND Tree(WindowOperator& op) { return GetDlgItem(op.Window(), kFolderBrowserTreeId); }

HTREEITEM Selected(WindowOperator& op) { return TreeSelection(Tree(op)); }

std::vector<std::string> Names(const std::string& drivePath) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(DriveLinuxPath(drivePath))) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Makes a step of a single key press. The key is captured by value because the step runs long
// after this call has returned.
CStepAgent::Step Key_(Key key) {
    return [key](WindowOperator& op) { op.PressKey(key); };
}

// D: is "Scans", E: a CD-ROM without a label, both beside the profile's C: and Z:.
class FolderChooserTest : public testing::Test {
  protected:
    void SetUp() override {
        profile.SetHostValue(L"Drives", L"D", L"drive_d, label=Scans");
        profile.SetHostValue(L"Drives", L"E", L"drive_e, cdrom");
        for (const char* folder : {"D:\\Docs\\Inbox", "D:\\Docs\\Mail\\Old", "D:\\Docs\\.hidden",
                                   "D:\\Fax", "E:\\"}) {
            MakeDriveFolder(folder);
        }
        WriteDriveFile("D:\\Docs\\note.txt", "a file");
    }
    // Google Test builds a new fixture for each test, so each one starts with its own profile and
    // SetUp fills it again.
    TestProfile profile;
};

// One step checks the whole opening state. In the dump, an entry with subfolders reads collapsed
// or expanded, while one without, such as Fax or E:, has neither word. Mail is thus known to have
// subfolders before they are listed.
TEST_F(FolderChooserTest, OpensOnTheFolderWithItsSiblingsUnderEveryDrive) {
    const ChooserRun run = RunChooser(L"D:\\Docs\\Inbox", {[](WindowOperator& op) {
        EXPECT_EQ(TreeDumpLines(Tree(op)),
                  "  item \"Computer\" expanded\n"
                  "    item \"System (C:)\" collapsed\n"
                  "    item \"Scans (D:)\" expanded\n"
                  "      item \"Docs\" expanded\n"
                  "        item \"Inbox\" selected\n"
                  "        item \"Mail\" collapsed\n"
                  "      item \"Fax\"\n"
                  "    item \"CD Drive (E:)\"\n"
                  "    item \"Local Disk (Z:)\" collapsed\n");
        // Folded folders have listed nothing yet.
        const HTREEITEM mail = Selected(op)->parent->kids[1];
        EXPECT_TRUE(mail->kids.empty());
        // From Inbox the parents are Docs, D: and Computer, whose first child is C:.
        EXPECT_TRUE(Selected(op)->parent->parent->parent->kids[0]->kids.empty());  // C:
        // A script's `select` counts the shown items as the dump lists them.
        op.Select(kFolderBrowserTreeId, 5);
        EXPECT_EQ(Selected(op), mail);
        EXPECT_THROW(op.Select(kFolderBrowserTreeId, 9), OperatorError);
        op.Click(IDCANCEL);
    }});
    EXPECT_EQ(run.failure, "");
    EXPECT_EQ(run.chosen, L"");
    // The opening selection is told to the callback as well, and the refused Select adds nothing.
    EXPECT_EQ(run.heard, (std::vector<std::wstring>{L"D:\\Docs\\Inbox", L"D:\\Docs\\Mail"}));
}

TEST_F(FolderChooserTest, AFolderListsItsSubfoldersWhenOpened) {
    const ChooserRun run = RunChooser(
        L"D:\\Docs\\Inbox",
        {Key_(Key::Down), [](WindowOperator& op) {
             // Down has moved from Inbox to its next sibling. An ASSERT inside a step returns from
             // that lambda only, so the steps after it are still queued.
             HTREEITEM mail = Selected(op);
             ASSERT_EQ(mail->text, L"Mail");
             EXPECT_TRUE(mail->kids.empty());
             // Enter has two meanings here: on a folded folder with subfolders it unfolds,
             // otherwise it presses OK. Unfolding is also the moment the children are read, so
             // kids goes from empty to one entry.
             op.PressKey(Key::Enter);  // opens the folder, does not close the chooser
             ASSERT_EQ(mail->kids.size(), 1u);
             EXPECT_EQ(mail->kids[0]->text, L"Old");
             EXPECT_NE(mail->state & TVIS_EXPANDED, 0u);
             op.ToggleTreeItem(kFolderBrowserTreeId, mail);  // a double click folds it again
             EXPECT_EQ(mail->state & TVIS_EXPANDED, 0u);
             // Moves back to Inbox, which has nothing to unfold, so that the next Enter closes the
             // chooser.
             op.SelectTreeItem(kFolderBrowserTreeId, mail->parent->kids[0]);
         },
         Key_(Key::Enter)});  // a folder without subfolders: Enter is OK
    EXPECT_EQ(run.failure, "");
    EXPECT_EQ(run.chosen, L"D:\\Docs\\Inbox");
    EXPECT_EQ(run.heard,
              (std::vector<std::wstring>{L"D:\\Docs\\Inbox", L"D:\\Docs\\Mail", L"D:\\Docs\\Inbox"}));
}

TEST_F(FolderChooserTest, NewFolderIsNamedInPlaceAndEnterEndsTheNaming) {
    const ChooserRun run = RunChooser(
        L"D:\\Docs",
        {[](WindowOperator& op) {
             // The folder is made on the disk at once under a default name, before anything is
             // typed. Naming it is then an ordinary rename of that folder.
             op.Click(kFolderBrowserNewFolderId);
             EXPECT_EQ(Names("D:\\Docs"),
                       (std::vector<std::string>{".hidden", "Inbox", "Mail", "New Folder", "note.txt"}));
             ASSERT_NE(TreeEditing(Tree(op)), nullptr);
             EXPECT_EQ(TreeEditing(Tree(op)), Selected(op));
             EXPECT_EQ(op.Focused()->id, kTreeLabelEditId);
             // The label edit opens with its whole text selected, so inserting replaces New Folder
             // instead of adding to it.
             op.Insert(kTreeLabelEditId, L"Reports");  // over the selected name
         },
         Key_(Key::Enter),
         [](WindowOperator& op) {
             EXPECT_EQ(TreeEditing(Tree(op)), nullptr);
             EXPECT_EQ(op.Focused(), Tree(op));
             EXPECT_EQ(Selected(op)->text, L"Reports");
         },
         Key_(Key::Enter)});  // now the chooser's OK
    EXPECT_EQ(run.failure, "");
    EXPECT_EQ(run.chosen, L"D:\\Docs\\Reports");
    EXPECT_EQ(Names("D:\\Docs"),
              (std::vector<std::string>{".hidden", "Inbox", "Mail", "Reports", "note.txt"}));
    // The callback hears the new folder twice, once when it is created and selected and once after
    // the rename. The selected item stays the same, but its path has changed.
    EXPECT_EQ(run.heard, (std::vector<std::wstring>{L"D:\\Docs", L"D:\\Docs\\New Folder",
                                                    L"D:\\Docs\\Reports"}));
}

// Each refused name must leave Mail as it was, because the next row starts from it again. The
// table order matters too: row i is matched with the i-th message shown.
TEST_F(FolderChooserTest, RenameRefusesNamesTheFileSystemWouldNot) {
    struct Case {
        const wchar_t* name;  // null: one that makes the path too long
        const wchar_t* says;  // part of the message
    };
    // The second row holds a percent sign and a digit, which must come through in the message
    // unchanged. INBOX clashes with Inbox although only the letter case differs, and note.txt
    // shows that a file blocks a name just as a folder does.
    const Case cases[] = {
        {L"a:b", L"may not contain any of \\ / : * ? \" < > |"},
        {L"100%2:x", L"\"100%2:x\" cannot be a folder name"},
        {L"", L"Type a name"},
        {L"   ", L"Type a name"},
        {L"..", L"cannot be a folder name."},
        {L"Mail.", L"end with a dot or a space"},
        {L"Mail ", L"end with a dot or a space"},
        {L"CON", L"for a device"},
        {L"lpt1.txt", L"for a device"},
        {L"Inbox", L"already a folder or file named \"Inbox\""},
        {L"INBOX", L"already a folder or file named \"INBOX\""},
        {L"note.txt", L"already a folder or file"},
        {nullptr, L"too long"},
    };
    std::vector<CStepAgent::Step> steps;
    for (const Case& c : cases) {
        // The null row becomes 300 letters, more than the 260 characters of MAX_PATH by itself.
        const std::wstring name = c.name != nullptr ? c.name : std::wstring(300, L'x');
        // A row takes two steps, since Enter brings up a message box and the answer must be given
        // with that box in front. The name is captured by value because the loop variable is gone
        // when the step runs.
        steps.push_back([name](WindowOperator& op) {
            ASSERT_EQ(Selected(op)->text, L"Mail");
            op.PressKey(Key::F2);
            op.Type(kTreeLabelEditId, name);
            op.PressKey(Key::Enter);  // the box comes up
        });
        steps.push_back([](WindowOperator& op) { op.Answer("ok"); });
    }
    // A change of letter case only is a rename.
    steps.push_back(Key_(Key::F2));
    steps.push_back([](WindowOperator& op) { op.Type(kTreeLabelEditId, L"mail"); });
    steps.push_back(Key_(Key::Enter));
    steps.push_back([](WindowOperator& op) { op.Click(IDCANCEL); });
    const ChooserRun run = RunChooser(L"D:\\Docs\\Mail", steps);
    EXPECT_EQ(run.failure, "");
    // Stops here if the numbers differ, as the loop below indexes run.shown by row. Equal numbers
    // also prove that the final rename to mail raised no message.
    ASSERT_EQ(run.shown.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(testing::Message() << "row " << i);
        EXPECT_NE(run.shown[i].text.find(cases[i].says), std::wstring::npos)
            << win32::Narrow(run.shown[i].text);
        // The style is compared whole. MB_OK is zero, so the icon flag alone means a box with just
        // an OK button.
        EXPECT_EQ(run.shown[i].style, static_cast<UINT>(MB_ICONEXCLAMATION));
    }
    EXPECT_EQ(Names("D:\\Docs"),
              (std::vector<std::string>{".hidden", "Inbox", "mail", "note.txt"}));
    EXPECT_EQ(run.heard.back(), L"D:\\Docs\\mail");
}

TEST_F(FolderChooserTest, OkIsTheCallbacksThroughSelectionsAndRenames) {
    // Sorts after Inbox and Mail, so two presses of Down from Inbox reach it.
    MakeDriveFolder("D:\\Docs\\NoEntry");
    // Makes a step that checks the OK button, to be placed after each action in the script below.
    const auto okIs = [](bool enabled) {
        return [enabled](WindowOperator& op) { EXPECT_EQ(op.IsEnabled(IDOK), enabled); };
    };
    const auto rename = [](const wchar_t* name) {
        return [name](WindowOperator& op) {
            op.PressKey(Key::F2);
            op.Type(kTreeLabelEditId, name);
            op.PressKey(Key::Enter);
        };
    };
    // OK follows the name at each point: Inbox and Mail on, NoEntry off, Open on, Nothing off,
    // Mail on, Computer off. The two renames matter most, as they change the answer while the same
    // item stays selected.
    const ChooserRun run = RunChooser(
        L"D:\\Docs\\Inbox",
        {okIs(true), Key_(Key::Down), okIs(true), Key_(Key::Down), okIs(false),  // NoEntry
         rename(L"Open"), okIs(true), rename(L"Nothing"), okIs(false), Key_(Key::Up), okIs(true),
         Key_(Key::Home), okIs(false),  // Computer: no file-system folder
         [](WindowOperator& op) {
             // Computer is no folder on a disk, so there is nowhere to create a new one.
             EXPECT_FALSE(op.IsEnabled(kFolderBrowserNewFolderId));
             op.Choose("D:\\Docs\\Nothing");
         },
         okIs(false), [](WindowOperator& op) { op.Click(IDCANCEL); }});
    EXPECT_EQ(run.failure, "");
    // The empty string is Computer. The last entry comes from Choose, which selects by path and
    // reaches the callback like a key press does.
    EXPECT_EQ(run.heard,
              (std::vector<std::wstring>{L"D:\\Docs\\Inbox", L"D:\\Docs\\Mail",
                                         L"D:\\Docs\\NoEntry", L"D:\\Docs\\Open",
                                         L"D:\\Docs\\Nothing", L"D:\\Docs\\Mail", L"",
                                         L"D:\\Docs\\Nothing"}));
}

}  // namespace
