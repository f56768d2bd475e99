// `qdprop folder` end to end: the real program loading the real library, operated by scripts in
// a fresh profile; and the classification library found only beside the library itself.
#include <gtest/gtest.h>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "support/TempDir.h"
#include "support/JsonSchema.h"
#include "support/ToolTest.h"

namespace fs = std::filesystem;

namespace {

// Takes its argument by value, so erasing changes only the copy. Expected texts can then be
// written with plain newlines whichever line ends the file has.
std::string WithoutCr(std::string s) {
    std::erase(s, '\r');
    return s;
}

class FolderToolTest : public ToolTest {
  protected:
    // The base fixture is set up first, then the folders the tests name are added. Here drive_c
    // stands for C:, so C:\Docs\Inbox is profile/drive_c/Docs/Inbox.
    void SetUp() override {
        ToolTest::SetUp();
        fs::create_directories(m_dir.Path("profile/drive_c/Docs/Inbox"));
        fs::create_directories(m_dir.Path("profile/drive_c/Fax"));
    }
    // A file that cannot be read gives an empty string, so comparing with "" covers both no
    // Inbox.ini and an empty one.
    std::string Registry() const {
        return WithoutCr(m_dir.Read("profile/drive_c/QDProp/Inbox.ini").value_or(""));
    }
};

TEST_F(FolderToolTest, DumpsTheDialogAndCancelsWithoutAScript) {
    const ToolRun run = Qdprop("folder 'C:\\Docs\\Inbox'");
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("window 1000 \"Folder Property\"\n"), std::string::npos) << run.out;
    // Four backslashes in the source are two in the output: the dump itself escapes the path's
    // backslashes.
    EXPECT_NE(run.out.find("1002 Edit \"C:\\\\Docs\\\\Inbox\""), std::string::npos) << run.out;
    // Settings starts disabled for a folder that is not registered. The next test therefore clicks
    // 1054 before 1055, while the test that begins with a written Inbox.ini clicks 1055 at once.
    EXPECT_NE(run.out.find("1055 Button \"Settings...\" @313,219,81,22 disabled"),
              std::string::npos)
        << run.out;
    // The printed result is separate from the exit status, which is 0 for this same run.
    EXPECT_NE(run.out.find("result 1"), std::string::npos);
    EXPECT_EQ(Registry(), "");
}

TEST_F(FolderToolTest, MakesAnInboxWithAFaxFolder) {
    // Month and day are given with one digit so that the report can show them padded: "3" becomes
    // "03" and "7" becomes "07".
    m_dir.Write("record.json", R"({"strAuthor": "Ann^Bob", "strYear": "2010", "strMonth": "3",
                                   "strDay": "7"})");
    // The three "click 1" lines close nested dialogs from the inside out: the folder choice, then
    // the settings holding 1059, then the property dialog holding 1003. Each expect line reads a
    // field of the dialog just returned to.
    const std::string script = Script("inbox.txt",
                                      "click 1054\n"
                                      "click 1055\n"
                                      "click 1058\n"
                                      "click 1061\n"
                                      "choose C:\\Fax\n"
                                      "click 1\n"
                                      "expect 1059 C:\\Fax\n"
                                      "click 1\n"
                                      "expect 1003 Ann^Bob\n"
                                      "click 1\n");
    const ToolRun run =
        Qdprop("folder 'C:\\Docs\\Inbox' --record '" + m_dir.Path("record.json") + "' --script '" +
               script + "' --json '" + m_dir.Path("out.json") + "'");
    // ASSERT, because the report read next is of use only after a successful run.
    ASSERT_EQ(run.status, 0) << run.out;
    const nlohmann::json out = CheckedReport(m_dir.Path("out.json"));
    EXPECT_EQ(out["result"], 1);
    EXPECT_EQ(out["record"]["strAuthor"], "Ann^Bob");
    EXPECT_EQ(out["record"]["strMonth"], "03");
    EXPECT_EQ(out["record"]["strDay"], "07");
    EXPECT_EQ(out["shown"].size(), 0u);
    // The whole file is compared, including the order of keys. Entry 0 gives the folder path,
    // which is also the name of the section holding its settings; LocalFolder is the folder the
    // script chose.
    EXPECT_EQ(Registry(),
              "[InboxEntry]\n0=C:\\Docs\\Inbox\nCount=1\nActiveCount=1\n[C:\\Docs\\Inbox]\n"
              "AttachMail=0\nAttachFolder=1\nLocalFolder=C:\\Fax\nDoDispatch=0\nSetAsInbox=1\n");
}

TEST_F(FolderToolTest, BadInputWritesNothing) {
    // Well-formed JSON, refused for its member: nKind is a field of FilePropRecord, yet this
    // command does not accept it in a record. The same file also serves as the path that is not a
    // folder.
    m_dir.Write("bad.json", R"({"nKind": 1})");
    const struct {
        const char* name;
        std::string args;
    } rows[] = {
        {"no such folder", "folder 'C:\\Docs\\Nowhere'"},
        {"a file, not a folder", "folder '" + m_dir.Path("bad.json") + "'"},
        {"unknown record member",
         "folder 'C:\\Docs\\Inbox' --record '" + m_dir.Path("bad.json") + "'"},
        {"no memo option here", "folder 'C:\\Docs\\Inbox' --allow-memo-edit 0"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const ToolRun run = Qdprop(row.args);
        EXPECT_EQ(run.status, 2) << run.out;
        // The rows share one profile, so anything written by an earlier row would show up here as
        // well.
        EXPECT_EQ(Registry(), "");
    }
}

// A copy of the installed tool and the libraries in a folder of their own, without the
// classification library, and a classification library planted in the current folder and
// beside the inbox: neither may be loaded, so classification finds no template although the
// profile has one.
TEST_F(FolderToolTest, ClassificationLibraryOnlyFromTheLibrarysOwnFolder) {
    const fs::path install = m_dir.Path("install");
    fs::create_directories(install / "bin");
    // bin and lib stay side by side as in an installation, so the copied program can work with the
    // copied libraries.
    fs::copy_file(BinaryDir() + "/app/qdprop/installed/qdprop", install / "bin/qdprop");
    // Links are copied as links, so the versioned names of shared libraries keep their form in the
    // copy.
    fs::copy(BinaryDir() + "/lib", install / "lib", fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    const std::string planted = BinaryDir() + "/lib/qdprop/libclasstpl.so";
    // Must follow the copy of lib, which brings this file along. The planted copies come from the
    // build tree, so removing it here does not affect them.
    fs::remove(install / "lib/qdprop/libclasstpl.so");
    fs::copy_file(planted, m_dir.Path("libclasstpl.so"));
    fs::copy_file(planted, m_dir.Path("profile/drive_c/Docs/Inbox/libclasstpl.so"));
    m_dir.Write("profile/templates/invoices.tpl", "a template");
    // DoDispatch is left out on purpose of the check below: whichever value is found after a run
    // was written by that run.
    const std::string registry =
        "[InboxEntry]\nCount=1\n0=C:\\Docs\\Inbox\n[C:\\Docs\\Inbox]\nAttachFolder=1\n"
        "LocalFolder=C:\\Fax\nSetAsInbox=1\n";
    // Settings, tick classification, OK; without a template the message comes and the dialog
    // stays open.
    const std::string refused =
        Script("refused.txt", "click 1055\nclick 1065\nclick 1\nanswer ok\nclick 2\nclick 2\n");
    // Here the first "click 2" already reaches the folder dialog, as OK closed the settings. In
    // the refused script the settings are still open after the message, so it takes two.
    const std::string accepted =
        Script("accepted.txt", "click 1055\nclick 1065\nclick 1\nclick 2\n");
    const struct {
        const char* name;
        std::string tool;
        std::string script;
        bool refused;
    } rows[] = {
        {"build tree: the library beside libqdprop.so", Tool(), accepted, false},
        {"a copy without the library", (install / "bin/qdprop").string(), refused, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Written anew for each row, since the first run leaves DoDispatch=1 behind.
        m_dir.Write("profile/drive_c/QDProp/Inbox.ini", registry);
        // The current folder is the one with the planted library, for both rows.
        const ToolRun run =
            Shell("cd '" + m_dir.Path() + "' && '" + row.tool + "' --profile '" + m_profile +
                  "' folder 'C:\\Docs\\Inbox' --script '" + row.script + "'");
        ASSERT_EQ(run.status, 0) << run.out;
        // One comparison covers both outcomes: the message must appear when refused is true and
        // must be absent when it is false.
        EXPECT_EQ(run.out.find("shown \"There is no classification template") != std::string::npos,
                  row.refused)
            << run.out;
        // OK in the settings is enough to store DoDispatch=1, even though the folder dialog is
        // then closed with 2.
        EXPECT_NE(Registry().find(row.refused ? "DoDispatch=0" : "DoDispatch=1"),
                  std::string::npos);
    }
}

}  // namespace
