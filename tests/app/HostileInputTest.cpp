// Hostile input to the host tool: FIFOs and devices where a file is wanted, a folder as the
// script, numbers that do not fit their field or any number, records nested without bound,
// paths too long for the host, a report that cannot be written, an unusable host.ini. Each is
// bad input with a message that says what is wrong, refused before any window shows: the
// document is not made read-only by the script and no report is written.
#include <sys/stat.h>

#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>

#include "support/TempDir.h"
#include "support/ToolRun.h"

namespace fs = std::filesystem;

namespace {

class HostileInputTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(Qdprop("profile", "profile").status, 0);
        m_dir.Write("profile/drive_c/Docs/report.pdf", "document");
        // Ticks Read Only and confirms: a run that got this far would change the document.
        m_dir.Write("readonly.txt", "page 0\nclick 1030\nclick 1\n");
        ASSERT_EQ(mkfifo(m_dir.Path("fifo").c_str(), 0600), 0);
        fs::create_directories(m_dir.Path("folder"));
    }
    // A hang on a FIFO fails the row instead of the whole test run.
    ToolRun Qdprop(const std::string& profile, const std::string& args) {
        return Shell("cd '" + m_dir.Path() + "' && timeout 20 '" + BinaryDir() +
                     "/app/qdprop/qdprop' --profile '" + m_dir.Path(profile) + "' " + args +
                     " </dev/null");
    }
    // A profile whose host.ini is replaced by `make`.
    std::string ProfileWithHostIni(const std::string& name,
                                   const std::function<void(const std::string&)>& make) {
        fs::copy(m_dir.Path("profile"), m_dir.Path(name), fs::copy_options::recursive);
        fs::remove(m_dir.Path(name + "/host.ini"));
        make(m_dir.Path(name + "/host.ini"));
        return name;
    }
    bool DocumentIsReadOnly() const {
        struct stat st {};
        return stat(m_dir.Path("profile/drive_c/Docs/report.pdf").c_str(), &st) == 0 &&
               (st.st_mode & S_IWUSR) == 0;
    }
    TempDir m_dir;
};

TEST_F(HostileInputTest, IsBadInputAndChangesNothing) {
    m_dir.Write("kind.json", R"({"nKind": 18446744073709551615})");
    m_dir.Write("width.json", R"({"nWidth": 18446744073709551611})");
    m_dir.Write("negative.json", R"({"dwPictureWidth": -5})");
    m_dir.Write("deep.json", std::string(100000, '[') + std::string(100000, ']'));
    m_dir.Write("huge.json", "{\"nWidth\":\n 1e400}");
    const std::string doc = " 'C:\\Docs\\report.pdf'";
    const std::string script = " --script readonly.txt";
    const std::string json = " --json out.json";
    const std::string longPath = "C:\\Docs\\" + std::string(600, 'a') + ".pdf";
    const std::string longName = "C:\\Docs\\" + std::string(300, 'a') + ".pdf";
    const std::string empty =
        ProfileWithHostIni("ini-empty", [](const std::string& p) { std::ofstream{p}; });
    const std::string comments = ProfileWithHostIni(
        "ini-comments", [](const std::string& p) { std::ofstream(p) << "; nothing\n\n"; });
    const std::string binary = ProfileWithHostIni("ini-binary", [](const std::string& p) {
        std::ofstream(p, std::ios::binary) << std::string("[Drives]\nC = drive_c\0\x01\x02", 23);
    });
    const std::string fifo = ProfileWithHostIni(
        "ini-fifo", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); });
    const std::string folder =
        ProfileWithHostIni("ini-folder", [](const std::string& p) { fs::create_directory(p); });
    struct Row {
        const char* name;
        std::string profile;
        std::string args;
        const char* says;
    };
    const Row rows[] = {
        {"document is a FIFO", "profile", "file fifo" + script + json, "is a FIFO"},
        {"document is a device", "profile", "file /dev/zero" + script + json, "is a device"},
        {"document is a device, drive path", "profile", "file 'Z:\\dev\\zero'" + script + json,
         "is a device"},
        {"exif of a FIFO", "profile", "exif fifo", "is a FIFO"},
        {"script is a FIFO", "profile", "file --script fifo" + json + doc,
         "the script is a FIFO"},
        {"script is a device", "profile", "file --script /dev/zero" + json + doc,
         "the script is a device"},
        {"script is a folder", "profile", "file --script folder" + json + doc,
         "the script is a folder"},
        {"record is a FIFO", "profile", "file --record fifo" + script + json + doc,
         "the record is a FIFO"},
        {"record is a device", "profile", "file --record /dev/zero" + script + json + doc,
         "the record is a device"},
        {"kind above 64 bits signed", "profile", "file --record kind.json" + script + json + doc,
         "nKind is out of range"},
        {"width of 2^64-5", "profile", "file --record width.json" + script + json + doc,
         "nWidth is out of range"},
        {"negative unsigned field", "profile", "file --record negative.json" + script + json + doc,
         "dwPictureWidth is out of range"},
        {"record nested 100,000 deep", "profile", "file --record deep.json" + script + json + doc,
         "deep.json: values nested more than 64 deep"},
        {"number beyond a double", "profile", "file --record huge.json" + script + json + doc,
         "huge.json: the number 1e400 at line 2, column 2 is out of range"},
        {"path over the host's length", "profile", "file '" + longPath + "'" + script + json,
         "too long"},
        {"name over the file system's length", "profile", "file '" + longName + "'" + script + json,
         "too long"},
        {"folder path over the host's length", "profile", "folder '" + longPath + "'" + json,
         "too long"},
        {"report in a missing folder", "profile",
         "file --json /nonexistent/dir/out.json" + script + doc, "cannot write the JSON report"},
        {"report is a folder", "profile", "file --json folder" + script + doc,
         "the JSON report is a folder"},
        {"report is a device", "profile", "file --json /dev/full" + script + doc,
         "the JSON report is a device"},
        {"host.ini empty", empty, "file" + script + json + doc, "host.ini is unusable: it is empty"},
        {"host.ini only comments", comments, "file" + script + json + doc,
         "host.ini is unusable: it is empty"},
        {"host.ini binary", binary, "file" + script + json + doc,
         "host.ini is unusable: it holds binary data"},
        {"host.ini a FIFO", fifo, "file" + script + json + doc, "host.ini is unusable: it is a FIFO"},
        {"host.ini a folder", folder, "file" + script + json + doc,
         "host.ini is unusable: it is a folder"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const ToolRun run = Qdprop(row.profile, row.args);
        EXPECT_EQ(run.status, 2) << run.out;
        EXPECT_NE(run.out.find(row.says), std::string::npos) << run.out;
        EXPECT_FALSE(DocumentIsReadOnly()) << "a window was shown and operated";
        EXPECT_FALSE(fs::exists(m_dir.Path("out.json"))) << "a report was written";
    }
    // No temporary file was left beside a report.
    EXPECT_EQ(m_dir.Names(),
              (std::vector<std::string>{"deep.json", "fifo", "folder", "huge.json", "ini-binary",
                                        "ini-comments", "ini-empty", "ini-fifo", "ini-folder",
                                        "kind.json", "negative.json", "profile", "readonly.txt",
                                        "width.json"}));
}

// A report whose folder goes away after it was checked: the library has applied its changes,
// so the summary still tells them, and the failed report is exit status 4.
TEST_F(HostileInputTest, ReportThatFailsAtTheEndStillPrintsTheSummary) {
    fs::create_directories(m_dir.Path("reports"));
    // The tool checks the report, then makes the new profile, then reads the script whole:
    // the folder goes once the profile is there, before the script ends.
    const ToolRun run = Shell(
        "cd '" + m_dir.Path() + "' && (for i in $(seq 400); do [ -e new/host.ini ] && break; "
        "sleep 0.05; done; rmdir reports; cat readonly.txt) | '" + BinaryDir() +
        "/app/qdprop/qdprop' --profile new file --json reports/out.json --script - "
        "profile/drive_c/Docs/report.pdf");
    EXPECT_EQ(run.status, 4) << run.out;
    EXPECT_NE(run.out.find("result 1\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("message 6029 wParam=1"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("cannot write the JSON report reports/out.json"), std::string::npos);
    EXPECT_TRUE(DocumentIsReadOnly());
}

}  // namespace
