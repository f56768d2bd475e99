// The host's catalogue end to end: what a person confirms is there in the next run of the tool,
// the catalogue commands (against an SQLite file and a database on the tests' own PostgreSQL
// server alike), and the catalogues the tool refuses before any window shows.
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <gtest/gtest.h>
#include <filesystem>
#include <functional>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/qdprop/CatalogueSession.h"
#include "app/qdprop/ConflictBox.h"
#include "platform/afx/StepAgent.h"
#include "platform/win32/DriveNamespace.h"
#include "siblings/hostkit/CatalogueKey.h"
#include "siblings/hostkit/HostProfile.h"
#include "siblings/hostkit/MemoFile.h"
#include "support/CatalogueBackends.h"
#include "support/TempDir.h"
#include "support/TestProfile.h"
#include "support/JsonSchema.h"
#include "support/ToolTest.h"

namespace fs = std::filesystem;

namespace {

// Authors Ann and Bob and keyword "red" through the glossary dialogs, a memo, then OK.
constexpr const char* kEditAndConfirm =
    "click 1031\ntype 1059 Ann\nclick 1056\ntype 1059 Bob\nclick 1056\nclick 1\n"
    "click 1032\ntype 1059 red\nclick 1056\nclick 1\n"
    "type 1023 seen in March\n"
    "click 1\n";

class CatalogueToolTest : public ToolTest {
protected:
    void SetUp() override {
        ToolTest::SetUp();
        m_dir.Write("profile/drive_c/Docs/a.pdf", std::string(3000, 'p'));
    }
    // A script file of its own for each call.
    std::string Script(const std::string& text) {
        return ToolTest::Script("script" + std::to_string(m_scripts++), text);
    }
    ToolRun Sheet(const std::string& path, const std::string& script, const std::string& more = "") {
        return Qdprop("file " + more + " --script '" + Script(script) + "' '" + path + "'");
    }
    nlohmann::json Json(const std::string& name) {
        return nlohmann::json::parse(m_dir.Read(name).value_or("null"));
    }
    std::string Catalogue() const { return m_profile + "/catalogue.db"; }
    // A run that shows a sheet makes the catalogue on first use.
    void MakeCatalogue() { ASSERT_EQ(Sheet("C:\\Docs\\a.pdf", "click 2\n").status, 0); }
    int m_scripts = 0;
};

// The same, with the row's catalogue named in the profile's host.ini.
class CatalogueToolBothTest : public CatalogueToolTest, public testing::WithParamInterface<Backend> {
protected:
    void SetUp() override {
        SKIP_WITHOUT_SERVER(GetParam());
        CatalogueToolTest::SetUp();
        if (GetParam() == Backend::Postgres) {
            m_uri = NewServerDatabase();
            NameCatalogue(m_uri);
        }
    }
    // Names `location` with [Host] Catalogue: the first key of that name counts.
    void NameCatalogue(const std::string& location) {
        std::string ini = m_dir.Read("profile/host.ini").value_or("");
        const size_t host = ini.find("[Host]\n");
        ASSERT_NE(host, std::string::npos);
        ini.insert(host + 7, "Catalogue = " + location + "\nCatalogueBusyTimeout = 300\n");
        m_dir.Write("profile/host.ini", ini);
    }
    std::string m_uri;  // the row's server catalogue; empty for a file
};

INSTANTIATE_TEST_SUITE_P(Both, CatalogueToolBothTest, testing::Values(Backend::Sqlite, Backend::Postgres),
                         BackendName);

TEST_P(CatalogueToolBothTest, ConfirmedEditsAreThereInTheNextRunAndCancelStoresNothing) {
    // Cancelled edits leave nothing behind.
    ToolRun run = Sheet("C:\\Docs\\a.pdf", "type 1023 never kept\nclick 2\n");
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(Qdprop("catalogue list").out, "");

    run = Sheet("C:\\Docs\\a.pdf", kEditAndConfirm, "--json '" + m_dir.Path("out.json") + "'");
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(CheckedReport(m_dir.Path("out.json"))["conflicts"], nlohmann::json::array());

    // The same document through its Linux path, in other letter case.
    const std::string expect =
        "expect 1020 Ann^Bob\nexpect 1021 red\nexpect 1023 seen in March\n";
    run = Sheet(m_dir.Path("profile/drive_c/docs/A.PDF"), expect + "type 1023 changed\nclick 2\n");
    EXPECT_EQ(run.status, 0) << run.out;
    run = Sheet("C:\\Docs\\a.pdf", expect + "click 2\n");
    EXPECT_EQ(run.status, 0) << run.out;

    EXPECT_EQ(Qdprop("catalogue list").out,
              "\"C:\\\\Docs\\\\a.pdf\" document \"a.pdf\" strAuthor strKeywords strMemo\n");
    const ToolRun list = Qdprop("catalogue list --json");
    EXPECT_EQ(JsonSchemaProblems("catalogue-list", list.out, JsonForm::Lines), "") << list.out;
    const nlohmann::json line = nlohmann::json::parse(list.out);
    EXPECT_EQ(line["fields"]["strAuthor"], "Ann^Bob");
    EXPECT_EQ(line["kind"], "document");
}

TEST_P(CatalogueToolBothTest, FolderEditsAreKeptToo) {
    fs::create_directories(m_dir.Path("profile/drive_c/Docs/Bills"));
    ToolRun run = Qdprop("folder --script '" + Script("type 1005 paid\nclick 2\n") + "' 'C:\\Docs\\Bills'");
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(Qdprop("catalogue list").out, "");
    run = Qdprop("folder --script '" + Script("type 1005 paid\nclick 1\n") + "' 'C:\\Docs\\Bills'");
    ASSERT_EQ(run.status, 0) << run.out;
    run = Qdprop("folder --script '" + Script("expect 1005 paid\nclick 2\n") + "' 'C:\\Docs\\Bills\\'");
    EXPECT_EQ(run.status, 0) << run.out;
}

TEST_P(CatalogueToolBothTest, ServerDocumentWithoutALocalCopyShowsWhatTheCatalogueHolds) {
    m_dir.Write("facts.json", R"({"nHeight": 5120, "strYear": "2019", "strMonth": "4", "strDay": "2",
                                  "strModYear": "2021", "strModMonth": "11", "strModDay": "30"})");
    ToolRun run = Sheet("srv/docs/scan.pdf", "click 1\n", "--record '" + m_dir.Path("facts.json") + "'");
    ASSERT_EQ(run.status, 0) << run.out;

    run = Qdprop("file --json '" + m_dir.Path("again.json") + "' srv/docs/scan.pdf");
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("1043 Static \"5 KB\""), std::string::npos) << run.out;
    const nlohmann::json record = CheckedReport(m_dir.Path("again.json"))["record"];
    EXPECT_EQ(record["nHeight"], 5120);
    EXPECT_EQ(record["strModYear"], "2021");
    EXPECT_EQ(record["strModDay"], "30");
    EXPECT_EQ(record["strYear"], "2019");
}

TEST_P(CatalogueToolBothTest, RecordTakesAJsonReportBack) {
    ToolRun run = Sheet("C:\\Docs\\a.pdf", kEditAndConfirm, "--json '" + m_dir.Path("report.json") + "'");
    ASSERT_EQ(run.status, 0) << run.out;
    nlohmann::json report = CheckedReport(m_dir.Path("report.json"));
    report["record"]["hDib"] = {{"width", 4}, {"height", 3}};  // reported only: ignored on input
    m_dir.Write("report.json", report.dump());
    m_dir.Write("record.json", report["record"].dump());
    ASSERT_EQ(Qdprop("catalogue forget 'C:\\Docs\\a.pdf'").status, 0);

    // The whole report, confirmed, stores its fields again; its "record" member alone shows them.
    run = Sheet("C:\\Docs\\a.pdf", "click 1\n", "--record '" + m_dir.Path("report.json") + "'");
    ASSERT_EQ(run.status, 0) << run.out;
    run = Sheet("C:\\Docs\\a.pdf", "expect 1020 Ann^Bob\nexpect 1023 seen in March\nclick 2\n",
                "--record '" + m_dir.Path("record.json") + "'");
    EXPECT_EQ(run.status, 0) << run.out;
    // What catalogue show prints is a record that --record takes.
    m_dir.Write("shown.json", Qdprop("catalogue show 'C:\\Docs\\a.pdf'").out);
    EXPECT_EQ(Json("shown.json")["strKeywords"], "red");
    run = Sheet("C:\\Docs\\a.pdf", "expect 1021 red\nclick 2\n", "--record '" + m_dir.Path("shown.json") + "'");
    EXPECT_EQ(run.status, 0) << run.out;
}

// Whether the dumped Information page offers the document's voice memo (Play is enabled).
bool OffersVoiceMemo(const std::string& dump) {
    const size_t play = dump.find("1027 Button \"Play\"");
    return play != std::string::npos &&
           dump.substr(play, dump.find('\n', play) - play).find("disabled") == std::string::npos;
}

TEST_P(CatalogueToolBothTest, MoveKeepsTheRecordAndTheVoiceMemo) {
    std::string error;
    ASSERT_TRUE(HostProfile::Current().Open(m_profile, &error)) << error;
    const auto memoOf = [](const wchar_t* document) {
        return *win32::DriveNamespace::Instance().Resolve(MemoFileByRule(document));
    };
    ASSERT_EQ(Sheet("C:\\Docs\\a.pdf", kEditAndConfirm).status, 0);
    fs::create_directories(fs::path(memoOf(L"C:\\Docs\\a.pdf")).parent_path());
    std::ofstream(memoOf(L"C:\\Docs\\a.pdf")) << "RIFF memo";
    const std::string longName(245, 'n');
    m_dir.Write("profile/drive_c/Docs/" + longName + ".pdf", "p");

    // The memo's new name is longer than a file name may be: the rename fails, nothing changes.
    ToolRun run = Qdprop("catalogue move 'C:\\Docs\\a.pdf' 'C:\\Docs\\" + longName + ".pdf'");
    EXPECT_EQ(run.status, 4) << run.out;
    EXPECT_NE(run.out.find("cannot rename the voice memo"), std::string::npos) << run.out;
    EXPECT_EQ(Qdprop("catalogue show 'C:\\Docs\\a.pdf'").status, 0);
    EXPECT_TRUE(fs::exists(memoOf(L"C:\\Docs\\a.pdf")));

    fs::rename(m_dir.Path("profile/drive_c/Docs/a.pdf"), m_dir.Path("profile/drive_c/Docs/b.pdf"));
    run = Qdprop("catalogue move 'C:\\Docs\\a.pdf' 'C:\\Docs\\b.pdf'");
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("with its voice memo"), std::string::npos) << run.out;
    EXPECT_FALSE(fs::exists(memoOf(L"C:\\Docs\\a.pdf")));
    EXPECT_EQ(FileBytes(memoOf(L"C:\\Docs\\b.pdf")), "RIFF memo");
    EXPECT_EQ(Qdprop("catalogue show 'C:\\Docs\\a.pdf'").status, 2);
    run = Sheet("C:\\Docs\\b.pdf", "expect 1020 Ann^Bob\ndump\nclick 2\n");
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_TRUE(OffersVoiceMemo(run.out)) << run.out;

    // Without a memo only the record moves.
    fs::rename(m_dir.Path("profile/drive_c/Docs/b.pdf"), m_dir.Path("profile/drive_c/Docs/c.pdf"));
    fs::remove(memoOf(L"C:\\Docs\\b.pdf"));
    run = Qdprop("catalogue move 'C:\\Docs\\b.pdf' 'C:\\Docs\\c.pdf'");
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.out, "moved C:\\Docs\\b.pdf to C:\\Docs\\c.pdf\n");
    EXPECT_NE(Qdprop("catalogue show 'C:\\Docs\\c.pdf'").out.find("Ann^Bob"), std::string::npos);
    EXPECT_EQ(Qdprop("catalogue forget 'C:\\Docs\\c.pdf'").status, 0);
    EXPECT_EQ(Qdprop("catalogue list").out, "");
}

// A move of a document with a voice memo killed at each moment it can be killed, then run
// again: the retry ends with one memo name, the one the record names, and a new document at
// the old path has no memo.
TEST_F(CatalogueToolTest, AnInterruptedMoveWithAVoiceMemoIsFinishedByItsRetry) {
    std::string error;
    ASSERT_TRUE(HostProfile::Current().Open(m_profile, &error)) << error;
    const auto memoOf = [](const std::string& document) {
        return *win32::DriveNamespace::Instance().Resolve(MemoFileByRule(win32::Widen(document)));
    };
    struct Row {
        const char* name;
        std::function<void(const std::string& oldMemo, const std::string& newMemo)> interrupt;
        const char* says;
    };
    const Row rows[] = {
        {"killed once the new name was linked",
         [](const std::string& from, const std::string& to) { fs::create_hard_link(from, to); },
         "with its voice memo"},
        {"killed once the old name went",
         [](const std::string& from, const std::string& to) { fs::rename(from, to); },
         "with its voice memo"},
        {"killed once the copy to another file system was made",
         [](const std::string& from, const std::string& to) { fs::copy_file(from, to); },
         "with its voice memo"},
        {"killed after the commit, before the old name went (as earlier versions could be)",
         [&](const std::string& from, const std::string& to) {
             ASSERT_EQ(Qdprop("catalogue move 'C:\\Docs\\r3a.pdf' 'C:\\Docs\\r3b.pdf'").status, 0);
             fs::create_hard_link(to, from);
         },
         "already; removed its voice memo's old name"},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string number = std::to_string(n++);
        const std::string oldPath = "C:\\Docs\\r" + number + "a.pdf";
        const std::string newPath = "C:\\Docs\\r" + number + "b.pdf";
        m_dir.Write("profile/drive_c/Docs/r" + number + "a.pdf", "p");
        ASSERT_EQ(Sheet(oldPath, kEditAndConfirm).status, 0);
        const std::string oldMemo = memoOf(oldPath);
        const std::string newMemo = memoOf(newPath);
        fs::create_directories(fs::path(oldMemo).parent_path());
        std::ofstream(oldMemo) << "RIFF memo";
        fs::rename(m_dir.Path("profile/drive_c/Docs/r" + number + "a.pdf"),
                   m_dir.Path("profile/drive_c/Docs/r" + number + "b.pdf"));
        row.interrupt(oldMemo, newMemo);

        const ToolRun run = Qdprop("catalogue move '" + oldPath + "' '" + newPath + "'");
        EXPECT_EQ(run.status, 0) << run.out;
        EXPECT_NE(run.out.find(row.says), std::string::npos) << run.out;
        EXPECT_FALSE(fs::exists(oldMemo));
        EXPECT_EQ(FileBytes(newMemo), "RIFF memo");
        EXPECT_NE(Qdprop("catalogue show '" + newPath + "'").out.find("Ann^Bob"), std::string::npos);
        m_dir.Write("profile/drive_c/Docs/r" + number + "a.pdf", "a new document");
        const ToolRun sheet = Sheet(oldPath, "dump\nclick 2\n");
        EXPECT_FALSE(OffersVoiceMemo(sheet.out)) << sheet.out;
    }
}

// The memo folder on another file system than the stored memo: the memo is copied, flushed and
// linked into place, then the old name goes.
TEST_F(CatalogueToolTest, AMoveTakesTheVoiceMemoToAMemoFolderOnAnotherFileSystem) {
    char pattern[] = "/dev/shm/qdprop-test-XXXXXX";
    struct stat here {};
    struct stat there {};
    if (stat(m_profile.c_str(), &here) != 0 || mkdtemp(pattern) == nullptr ||
        stat(pattern, &there) != 0 || here.st_dev == there.st_dev) {
        GTEST_SKIP() << "no second file system at /dev/shm";
    }
    const std::string other = pattern;
    std::string error;
    ASSERT_TRUE(HostProfile::Current().Open(m_profile, &error)) << error;
    const std::string oldMemo =
        *win32::DriveNamespace::Instance().Resolve(MemoFileByRule(L"C:\\Docs\\a.pdf"));
    fs::create_directories(fs::path(oldMemo).parent_path());
    std::ofstream(oldMemo) << "RIFF memo";
    ASSERT_EQ(Sheet("C:\\Docs\\a.pdf", "type 1023 heard\nclick 1\n").status, 0);  // names the memo
    std::string ini = m_dir.Read("profile/host.ini").value_or("");
    ini.insert(ini.find("[Drives]\n") + 9, "M = " + other + "\n");
    ini.insert(ini.find("[Host]\n") + 7, "MemoFolder = M:\\Memos\n");
    m_dir.Write("profile/host.ini", ini);
    fs::create_directories(other + "/Memos");
    fs::rename(m_dir.Path("profile/drive_c/Docs/a.pdf"), m_dir.Path("profile/drive_c/Docs/b.pdf"));

    const ToolRun run = Qdprop("catalogue move 'C:\\Docs\\a.pdf' 'C:\\Docs\\b.pdf'");
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_FALSE(fs::exists(oldMemo));
    std::vector<std::string> moved;
    for (const auto& entry : fs::directory_iterator(other + "/Memos")) {
        moved.push_back(FileBytes(entry.path().string()).value_or("?"));
    }
    EXPECT_EQ(moved, std::vector<std::string>{"RIFF memo"}) << "one memo, no temporary beside it";
    const ToolRun sheet = Sheet("C:\\Docs\\b.pdf", "dump\nclick 2\n");
    EXPECT_TRUE(OffersVoiceMemo(sheet.out)) << sheet.out;
    fs::remove_all(other);
}

// A move that is refused changes nothing and makes no catalogue: a device or a FIFO is no
// document.
TEST_F(CatalogueToolTest, AMoveOntoWhatIsNoDocumentIsRefusedAndMakesNoCatalogue) {
    ASSERT_EQ(mkfifo(m_dir.Path("profile/drive_c/Docs/fifo.pdf").c_str(), 0600), 0);
    m_dir.Write("profile/drive_c/Docs/b.pdf", "p");
    const struct {
        const char* target;
        const char* says;
    } rows[] = {
        {"/dev/null", "/dev/null is a device, neither a document nor a folder"},
        {"C:\\Docs\\fifo.pdf", "is a FIFO, neither a document nor a folder"},
        {"C:\\Docs\\b.pdf", "the catalogue has no record of C:\\Docs\\a.pdf, and it has no voice memo"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.target);
        const ToolRun run = Qdprop(std::string("catalogue move 'C:\\Docs\\a.pdf' '") + row.target + "'");
        EXPECT_EQ(run.status, 2) << run.out;
        EXPECT_NE(run.out.find(row.says), std::string::npos) << run.out;
        EXPECT_FALSE(fs::exists(Catalogue()));
    }
}

// Runs that move the same record at once: one moves it, the others are told so, none is told
// to forget the record just moved.
TEST_F(CatalogueToolTest, ConcurrentMovesOfOneRecordSayWhatHappened) {
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        const std::string from = "C:\\Docs\\m" + std::to_string(round) + ".pdf";
        const std::string to = "C:\\Docs\\m" + std::to_string(round) + "x.pdf";
        m_dir.Write("profile/drive_c/Docs/m" + std::to_string(round) + ".pdf", "p");
        ASSERT_EQ(Sheet(from, kEditAndConfirm).status, 0);
        fs::rename(m_dir.Path("profile/drive_c/Docs/m" + std::to_string(round) + ".pdf"),
                   m_dir.Path("profile/drive_c/Docs/m" + std::to_string(round) + "x.pdf"));
        const std::string move = "'" + Tool() + "' --profile '" + m_profile + "' catalogue move '" +
                                 from + "' '" + to + "'";
        const ToolRun runs = Shell("for i in 1 2 3 4; do (" + move + "; echo \"exit $?\") & done; wait");
        EXPECT_EQ(runs.out.find("forget it first"), std::string::npos) << runs.out;
        EXPECT_NE(runs.out.find("exit 0"), std::string::npos) << runs.out;
        EXPECT_NE(Qdprop("catalogue show '" + to + "'").out.find("Ann^Bob"), std::string::npos);
    }
}

TEST_P(CatalogueToolBothTest, AMovedFolderTakesTheRecordsOfWhatIsInIt) {
    fs::create_directories(m_dir.Path("profile/drive_c/Docs/Bills/2026"));
    m_dir.Write("profile/drive_c/Docs/Bills/2026/a.pdf", "p");
    m_dir.Write("profile/drive_c/Docs/Billsx.pdf", "p");  // beside the folder, not in it
    const std::string confirm = Script("type 1005 paid\nclick 1\n");
    ASSERT_EQ(Qdprop("folder --script '" + confirm + "' 'C:\\Docs\\Bills'").status, 0);
    ASSERT_EQ(Sheet("C:\\Docs\\Bills\\2026\\a.pdf", kEditAndConfirm).status, 0);
    ASSERT_EQ(Sheet("C:\\Docs\\Billsx.pdf", kEditAndConfirm).status, 0);

    // A folder's record does not move to a document, nor into the folder itself.
    ToolRun run = Qdprop("catalogue move 'C:\\Docs\\Bills' 'C:\\Docs\\a.pdf'");
    EXPECT_EQ(run.status, 2) << run.out;
    run = Qdprop("catalogue move 'C:\\Docs\\Bills' 'C:\\Docs\\Bills\\2026'");
    EXPECT_EQ(run.status, 2) << run.out;
    EXPECT_NE(run.out.find("cannot move into itself"), std::string::npos) << run.out;
    fs::rename(m_dir.Path("profile/drive_c/Docs/Bills"), m_dir.Path("profile/drive_c/Docs/Paid"));
    run = Qdprop("catalogue move 'C:\\Docs\\Bills' 'C:\\Docs\\Paid'");
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(Qdprop("catalogue list").out,
              "\"C:\\\\Docs\\\\Billsx.pdf\" document \"Billsx.pdf\" strAuthor strKeywords strMemo\n"
              "\"C:\\\\Docs\\\\Paid\" folder \"Paid\" strMemo\n"
              "\"C:\\\\Docs\\\\Paid\\\\2026\\\\a.pdf\" document \"a.pdf\" strAuthor strKeywords "
              "strMemo\n");
}

TEST_P(CatalogueToolBothTest, AStoredVoiceMemoIsFoundThroughEveryPathOfItsDocument) {
    std::string error;
    ASSERT_TRUE(HostProfile::Current().Open(m_profile, &error)) << error;
    // A memo stored through the drive path before the catalogue knew the document.
    const std::string memo = *win32::DriveNamespace::Instance().Resolve(MemoFileByRule(L"C:\\Docs\\a.pdf"));
    fs::create_directories(fs::path(memo).parent_path());
    std::ofstream(memo) << "RIFF memo";
    const std::string linuxPath = m_dir.Path("profile/drive_c/Docs/a.pdf");

    // OK through the Linux path, the memo untouched: the drive path still finds its memo.
    ToolRun run = Sheet(linuxPath, "click 1\n");
    ASSERT_EQ(run.status, 0) << run.out;
    run = Sheet("C:\\Docs\\a.pdf", "dump\nclick 2\n");
    EXPECT_TRUE(OffersVoiceMemo(run.out)) << run.out;
    // The Linux path finds it too, and once a store names it, so do both.
    run = Sheet(linuxPath, "dump\ntype 1023 heard\nclick 1\n");
    EXPECT_TRUE(OffersVoiceMemo(run.out)) << run.out;
    run = Sheet("C:\\Docs\\a.pdf", "dump\nexpect 1023 heard\nclick 2\n");
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_TRUE(OffersVoiceMemo(run.out)) << run.out;
    EXPECT_EQ(FileBytes(memo), "RIFF memo");
}

void Sql(const std::string& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

TEST_F(CatalogueToolTest, RefusesABadCatalogueBeforeAnyWindowShowsAndLeavesItUntouched) {
    ASSERT_EQ(Shell("sed -i 's/^\\[Host\\]/[Host]\\nCatalogueBusyTimeout = 200/' '" + m_profile +
                    "/host.ini'").status, 0);
    struct Row {
        const char* name;
        std::function<void()> make;
        const char* says;
    };
    // The lock is held by a process of its own: closing any descriptor of the file, as reading
    // it does, would drop this process's locks on it.
    pid_t holder = 0;
    const Row rows[] = {
        {"not a database", [&] { m_dir.Write("profile/catalogue.db", std::string(5000, 'x')); },
         "is not a database"},
        {"a newer schema", [&] { Sql(Catalogue(), "PRAGMA user_version = 9"); },
         "has schema version 9, newer than this program's"},
        {"another program's database", [&] { Sql(Catalogue(), "CREATE TABLE t(x)"); },
         "is a database of some other program"},
        {"another program's version -1", [&] { Sql(Catalogue(), "PRAGMA user_version = -1"); },
         "is a database of some other program"},
        {"a symbolic link to itself",
         [&] { fs::create_symlink(Catalogue(), Catalogue()); },
         "is a symbolic link that leads round in a loop"},
        {"failing its integrity check",
         [&] {
             MakeCatalogue();
             Sql(Catalogue(),
                 "PRAGMA journal_mode = DELETE;"
                 "INSERT INTO records VALUES (1, 'document', '/a', '/a', 0, NULL);"
                 "PRAGMA writable_schema = ON;"
                 "UPDATE sqlite_schema SET sql = 'CREATE INDEX records_by_path_nocase ON "
                 "records(changed_at)' WHERE name = 'records_by_path_nocase';");
         },
         "fails its integrity check"},
        {"read-only",
         [&] {
             MakeCatalogue();
             chmod(Catalogue().c_str(), 0444);
         },
         "is read-only"},
        {"locked by another run",
         [&] {
             MakeCatalogue();
             int locked[2];
             ASSERT_EQ(pipe(locked), 0);
             holder = fork();
             if (holder == 0) {
                 sqlite3* db = nullptr;
                 sqlite3_open(Catalogue().c_str(), &db);
                 sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
                 (void)!write(locked[1], "L", 1);
                 pause();
             }
             char byte = 0;
             ASSERT_EQ(read(locked[0], &byte, 1), 1);
             close(locked[0]);
             close(locked[1]);
         },
         "is locked by another run (waited 200 ms)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        for (const char* suffix : {"", "-wal", "-shm", "-checked"}) {
            fs::remove(Catalogue() + suffix);
        }
        row.make();
        const std::optional<std::string> before = m_dir.Read("profile/catalogue.db");
        const ToolRun run = Sheet("C:\\Docs\\a.pdf", "type 1023 lost?\nclick 1\n");
        EXPECT_EQ(run.out.find("sheet \""), std::string::npos) << run.out;
        // The catalogue commands refuse it the same way, reading ones too.
        for (const ToolRun& refused : {run, Qdprop("catalogue list"),
                                       Qdprop("catalogue show 'C:\\Docs\\a.pdf'")}) {
            EXPECT_EQ(refused.status, 2) << refused.out;
            EXPECT_NE(refused.out.find("the catalogue " + Catalogue() + " " + row.says),
                      std::string::npos)
                << refused.out;
        }
        EXPECT_TRUE(m_dir.Read("profile/catalogue.db") == before) << "the file changed";
        if (holder > 0) {
            kill(holder, SIGKILL);
            waitpid(holder, nullptr, 0);
            holder = 0;
        }
        chmod(Catalogue().c_str(), 0644);
    }
}

// The root page of a table or index of the catalogue; 0 when there is none.
int RootPage(const std::string& file, const std::string& name) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);  // read-write: closing it removes the log it made
    sqlite3_stmt* query = nullptr;
    sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_schema WHERE name = ?", -1, &query, nullptr);
    sqlite3_bind_text(query, 1, name.c_str(), -1, SQLITE_TRANSIENT);
    const int page = sqlite3_step(query) == SQLITE_ROW ? sqlite3_column_int(query, 0) : 0;
    sqlite3_finalize(query);
    sqlite3_close(db);
    return page;
}

// OK when the catalogue cannot take the store: the summary and the report say what was not
// stored and why, the exit status is 4, and the catalogue holds nothing of it.
TEST_F(CatalogueToolTest, AStoreThatFailsAtOkIsReportedWithWhatWasNotStored) {
    struct Row {
        const char* name;
        std::function<void()> harm;  // after the catalogue is made
        std::string environment;     // of the confirming run
        const char* says;
        const char* thenSays;  // the next run's refusal; "" when the catalogue is usable again
    };
    const Row rows[] = {
        {"a full disk", [] {},
         "QDPROP_FULL_DISK_SUFFIX=catalogue.db-wal LD_PRELOAD='" QDPROP_FULL_DISK_LIBRARY
         "' ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0\" ",
         "cannot be written: the disk is full", ""},
        // The page of the index a new record enters is overwritten, the file's size and times
        // kept: the stamp still names the file, so no check runs before the sheet shows.
        {"damage the stamp cannot see",
         [&] {
             const int page = RootPage(Catalogue(), "records_by_path_nocase");
             ASSERT_GT(page, 1);
             const auto time = fs::last_write_time(Catalogue());
             std::fstream file(Catalogue(), std::ios::in | std::ios::out | std::ios::binary);
             file.seekp(static_cast<std::streamoff>(page - 1) * 4096);
             file << std::string(4096, '\xff');
             file.close();
             fs::last_write_time(Catalogue(), time);
         },
         "", "is damaged", "fails its integrity check"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        for (const char* suffix : {"", "-wal", "-shm", "-checked"}) {
            fs::remove(Catalogue() + suffix);
        }
        MakeCatalogue();
        row.harm();
        const ToolRun run = Shell(row.environment + "'" + Tool() + "' --profile '" + m_profile +
                                  "' file --json '" + m_dir.Path("failed.json") + "' --script '" +
                                  Script("type 1023 kept?\nclick 1\n") + "' 'C:\\Docs\\a.pdf'");
        EXPECT_EQ(run.status, 4) << run.out;
        EXPECT_NE(run.out.find("the catalogue " + Catalogue() + " " + row.says), std::string::npos)
            << run.out;
        EXPECT_NE(run.out.find("changed strMemo = \"kept?\"\n"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("not stored strMemo = \"kept?\" (the catalogue could not be changed)\n"),
                  std::string::npos)
            << run.out;
        const nlohmann::json report = Json("failed.json");
        EXPECT_EQ(report["notStored"], nlohmann::json::parse(R"([{"field": "strMemo", "yours": "kept?"}])"));
        EXPECT_NE(report.value("catalogueError", "").find(row.says), std::string::npos);
        EXPECT_EQ(report["record"]["strMemo"], "kept?");

        const ToolRun next = Sheet("C:\\Docs\\a.pdf", "expect 1023 \nclick 2\n");
        if (*row.thenSays == '\0') {
            EXPECT_EQ(next.status, 0) << next.out;
        } else {
            EXPECT_EQ(next.status, 2) << next.out;
            EXPECT_NE(next.out.find(row.thenSays), std::string::npos) << next.out;
        }
    }
}

// A server catalogue that cannot be used is refused before any window shows, naming the server
// and what to do; a store held past the time-out by another session's lock lists what it did
// not store.
TEST_P(CatalogueToolBothTest, RefusesAServerThatCannotBeUsedBeforeAnyWindowShows) {
    if (GetParam() != Backend::Postgres) {
        GTEST_SKIP() << "a server's faults";
    }
    ASSERT_EQ(Sheet("C:\\Docs\\a.pdf", "type 1023 kept\nclick 1\n").status, 0);
    const std::string newer = NewServerDatabase();
    ASSERT_EQ(Catalogue::Open(newer, CatalogueOptions{}) != nullptr, true);
    ASSERT_EQ(ServerSql(newer, "UPDATE qdprop_schema SET version = 9"), "");
    const std::string folder = *TestServerFolder();
    const struct {
        const char* name;
        std::string uri;
        const char* says;
    } rows[] = {
        {"a password in the URI", "postgresql://ann:s3cret@localhost/qdprop", "carries a password"},
        {"no server", "postgresql:///qdprop?host=" + folder + "/none", "cannot reach the catalogue server"},
        {"an unknown user", ServerUriAs(m_uri, "qdtest_nobody"), "refused the login"},
        {"a newer schema", newer, "has schema version 9"},
    };
    const std::string ini = m_dir.Read("profile/host.ini").value_or("");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        m_dir.Write("profile/host.ini", ini);
        NameCatalogue(row.uri);
        for (const char* command : {"file", "catalogue list"}) {
            const ToolRun run = std::string(command) == "file"
                                    ? Sheet("C:\\Docs\\a.pdf", "type 1023 lost?\nclick 1\n")
                                    : Qdprop(command);
            EXPECT_EQ(run.status, 2) << run.out;
            EXPECT_NE(run.out.find(row.says), std::string::npos) << run.out;
            EXPECT_EQ(run.out.find("s3cret"), std::string::npos) << run.out;
            EXPECT_EQ(run.out.find("sheet \""), std::string::npos) << run.out;
        }
        // What the profile names is shown, but never a password.
        const ToolRun profile = Qdprop("profile");
        EXPECT_EQ(profile.status, 0) << profile.out;
        EXPECT_EQ(profile.out.find("s3cret"), std::string::npos) << profile.out;
    }
    m_dir.Write("profile/host.ini", ini);
    ServerSession holder(m_uri);
    ASSERT_EQ(holder.Sql("BEGIN; SELECT * FROM qdprop_records FOR UPDATE"), "");
    const ToolRun run = Sheet("C:\\Docs\\a.pdf", "type 1023 not now\nclick 1\n");
    EXPECT_EQ(run.status, 4) << run.out;
    EXPECT_NE(run.out.find("is locked by another run (waited 300 ms)"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("not stored strMemo = \"not now\" (the catalogue could not be changed)"),
              std::string::npos)
        << run.out;
    ASSERT_EQ(holder.Sql("ROLLBACK"), "");
    EXPECT_NE(Qdprop("catalogue show 'C:\\Docs\\a.pdf'").out.find("\"kept\""), std::string::npos);
}

// Two runs loaded the same document; the second stores after the first.
TEST(CatalogueSession, ReportsTheFieldsAnotherRunChangedSinceAndStoresTheRest) {
    TestProfile profile;
    profile.WriteFile("Docs/a.pdf", "x");
    const nlohmann::ordered_json loaded = {
        {"strAuthor", ""}, {"strKeywords", ""}, {"strMemo", ""}, {"strMonth", "3"}};
    CatalogueSession first(L"C:\\Docs\\a.pdf", RecordKind::Document, false);
    CatalogueSession second(L"C:\\Docs\\a.pdf", RecordKind::Document, false);
    first.SetLoaded(loaded);
    second.SetLoaded(loaded);
    nlohmann::ordered_json mine = loaded;
    mine["strAuthor"] = "Ann";
    mine["strMonth"] = "5";
    EXPECT_EQ(first.Store(mine, L""), nlohmann::ordered_json::array());
    nlohmann::ordered_json theirs = loaded;
    theirs["strAuthor"] = "Bob";
    theirs["strKeywords"] = "red";
    theirs["strMonth"] = "03";  // only written back in the pages' form: no change, no conflict
    const nlohmann::ordered_json conflicts = second.Store(theirs, L"");
    EXPECT_EQ(conflicts.dump(), R"([{"field":"strAuthor","reason":"changed","stored":"Ann","yours":"Bob"}])");
    const nlohmann::json stored =
        CatalogueSession(L"C:\\Docs\\a.pdf", RecordKind::Document, false).StoredFields();
    EXPECT_EQ(stored, nlohmann::json({{"strAuthor", "Ann"}, {"strKeywords", "red"}, {"strMonth", "5"}}));
}

// A sheet is open on a stored document while another run forgets, replaces or moves its record:
// OK stores nothing (no overwrite, no new record under the old path) and every change is a
// conflict that says what became of the record.
TEST(CatalogueSession, ARecordGoneSinceLoadedTakesNothingAndSaysWhereItWent) {
    struct Row {
        const char* name;
        std::function<void(Catalogue&, const std::string& key)> meanwhile;
        const char* conflict;  // the JSON of the conflict
        const char* reason;
        const char* authorAfter;  // of the key's record afterwards; "" none
        const wchar_t* box;       // what the conflict box says happened
    };
    const Row rows[] = {
        {"forgotten", [](Catalogue& c, const std::string& key) { c.Forget(key); },
         R"({"field":"strAuthor","reason":"forgotten","stored":null,"yours":"Bob"})",
         "another run forgot the record", "", L"another run forgot the record of C:\\Docs\\a0.pdf, so"},
        {"forgotten and made anew",
         [](Catalogue& c, const std::string& key) {
             c.Forget(key);
             c.Store(key, RecordKind::Document, {{"strAuthor", 0, "Cy"}}, "", std::nullopt);
         },
         R"({"field":"strAuthor","reason":"replaced","stored":"Cy","yours":"Bob"})",
         "another run forgot the record, and the path has another one now; kept \"Cy\"", "Cy",
         L"Authors: kept \u201CCy\u201D, yours \u201CBob\u201D"},
        {"moved",
         [](Catalogue& c, const std::string& key) {
             c.Move(key, key + ".moved", RecordKind::Document, "", [] {}, [] {});
         },
         nullptr, nullptr, "", L"moved the record of C:\\Docs\\a2.pdf to C:\\Docs\\a2.pdf.moved"},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TestProfile profile;
        const std::string name = "Docs/a" + std::to_string(n++) + ".pdf";
        profile.WriteFile(name, "x");
        const std::wstring path = L"C:\\" + win32::Widen(name);
        const std::string key = *CatalogueKeyOf(path);
        const nlohmann::ordered_json loaded = {{"strAuthor", "Ann"}};
        {
            CatalogueSession first(path, RecordKind::Document, false);
            first.SetLoaded({{"strAuthor", ""}});
            ASSERT_EQ(first.Store(loaded, L""), nlohmann::ordered_json::array());
        }
        CatalogueSession open(path, RecordKind::Document, false);
        open.SetLoaded(loaded);
        row.meanwhile(*Catalogue::Open(HostProfile::Current().CatalogueLocation(), CatalogueOptions{}), key);
        const nlohmann::ordered_json conflicts = open.Store({{"strAuthor", "Bob"}}, L"");
        ASSERT_EQ(conflicts.size(), 1u);
        if (row.conflict != nullptr) {
            EXPECT_EQ(conflicts[0].dump(), row.conflict);
            EXPECT_EQ(ConflictReason(conflicts[0]), row.reason);
        } else {
            const std::string movedTo = win32::Narrow(CatalogueDisplayPath(key + ".moved"));
            EXPECT_EQ(conflicts[0]["movedTo"], movedTo);
            EXPECT_EQ(ConflictReason(conflicts[0]), "another run moved the record to " + movedTo);
        }
        const std::wstring box = ConflictBoxText(conflicts, open.DisplayPath());
        EXPECT_NE(box.find(row.box), std::wstring::npos) << win32::Narrow(box);
        const auto after = Catalogue::Open(HostProfile::Current().CatalogueLocation(), CatalogueOptions{})->Find(key);
        EXPECT_EQ(after ? after->fields.at("strAuthor").value : "", row.authorAfter);
    }
}

// The person is asked about what another run changed first: Yes stores the person's values
// after all, No keeps the other run's; the box names each field, the value kept and theirs.
TEST(CatalogueSession, TheConflictBoxStoresThePersonsValuesOrKeepsTheOtherRuns) {
    struct Row {
        const char* answer;
        const char* stored;
        size_t conflictsLeft;
    } rows[] = {{"yes", "Bob", 0}, {"no", "Ann", 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.answer);
        TestProfile profile;
        profile.WriteFile("Docs/a.pdf", "x");
        const nlohmann::ordered_json loaded = {{"strAuthor", ""}, {"strMemo", ""}};
        CatalogueSession first(L"C:\\Docs\\a.pdf", RecordKind::Document, false);
        CatalogueSession second(L"C:\\Docs\\a.pdf", RecordKind::Document, false);
        first.SetLoaded(loaded);
        second.SetLoaded(loaded);
        EXPECT_EQ(first.Store({{"strAuthor", "Ann"}, {"strMemo", ""}}, L""),
                  nlohmann::ordered_json::array());
        const nlohmann::ordered_json mine = {{"strAuthor", "Bob"}, {"strMemo", "red"}};
        EXPECT_TRUE(second.WouldConflict(mine));
        const nlohmann::ordered_json conflicts = second.Store(mine, L"");
        ASSERT_EQ(conflicts.size(), 1u);

        std::wstring text;
        CStepAgent agent;
        agent.Then([&](WindowOperator& op) {
            text = op.Text(0xFFFF);
            op.Answer(row.answer);
        });
        ScopedAgent scoped(&agent);
        nlohmann::ordered_json left = conflicts;
        if (AskToStoreYours(conflicts, second.DisplayPath())) {
            left = second.StoreYoursAfterAll();
        }
        ASSERT_FALSE(agent.HasFailed()) << agent.Failure();
        EXPECT_NE(text.find(L"C:\\Docs\\a.pdf"), std::wstring::npos);
        EXPECT_NE(text.find(L"Authors: kept \u201CAnn\u201D, yours \u201CBob\u201D"), std::wstring::npos)
            << win32::Narrow(text);
        EXPECT_EQ(left.size(), row.conflictsLeft);
        const nlohmann::json stored =
            CatalogueSession(L"C:\\Docs\\a.pdf", RecordKind::Document, false).StoredFields();
        EXPECT_EQ(stored["strAuthor"], row.stored);
        EXPECT_EQ(stored["strMemo"], "red") << "the field without a conflict is stored either way";
    }
}

}  // namespace
