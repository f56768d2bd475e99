// Server documents through the host tool: a document on the host's server is reached through its
// local copy, and its own file is never taken for its voice memo.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/JsonSchema.h"
#include "support/ToolTest.h"

namespace {

namespace fs = std::filesystem;

class ServerToolTest : public ToolTest {
protected:
    // The local copy of a server path, as a Linux path.
    std::string LocalCopy(const std::string& serverPath) const {
        return m_profile + "/drive_c/QDProp/Server/" + serverPath;
    }
    // Runs a script on the sheet of a server document; the JSON report goes to *report.
    ToolRun RunOn(const std::string& serverPath, const std::string& script, nlohmann::json* report) {
        const std::string json = m_dir.Path("report.json");
        fs::remove(json);
        const ToolRun run = Qdprop("file --json '" + json + "' --script '" +
                                   Script("script.txt", script) + "' '" + serverPath + "'");
        *report = CheckedReport(json);
        return run;
    }
};

TEST_F(ServerToolTest, ARecordingKeepsItsLocalCopyAndTheReportSaysWhatHappened) {
    struct Row {
        const char* name;
        std::vector<std::string> files;  // local copies made before the run
        std::string script;
        nlohmann::json messages;
        const char* memoMovedFrom;  // null: the memo is not touched
    };
    const nlohmann::json readOnlySet = {{{"message", 6029}, {"wParam", 1}, {"lParam", 0}}};
    const Row rows[] = {
        {"Read Only reaches the local copy, no memo is made of it",
         {"srv/a/r.wav"}, "click 1030\nclick 1\n", readOnlySet, nullptr},
        {"the recording's own server memo is moved into place",
         {"srv/a/r.wav", "srv/a/r.wav.wav"}, "click 1\n", nlohmann::json::array(),
         "C:\\QDProp\\Server\\srv\\a\\r.wav.wav"},
        {"without a local copy Read Only reaches no file and nothing is sent",
         {}, "click 1030\nclick 1\n", nlohmann::json::array(), nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        fs::remove_all(m_profile + "/drive_c/QDProp/Server/srv/a");
        for (const std::string& file : row.files) {
            m_dir.Write("profile/drive_c/QDProp/Server/" + file, "RIFF " + file);
        }
        nlohmann::json report;
        const ToolRun run = RunOn("srv/a/r.wav", row.script, &report);
        ASSERT_EQ(run.status, 0) << run.out;
        EXPECT_EQ(report["messages"], row.messages) << run.out;
        ASSERT_EQ(report["memo"].size(), row.memoMovedFrom != nullptr ? 1u : 0u) << run.out;
        if (row.memoMovedFrom != nullptr) {
            EXPECT_EQ(report["memo"][0]["action"], "moved");
            EXPECT_EQ(report["memo"][0]["from"], row.memoMovedFrom);
            EXPECT_FALSE(fs::exists(LocalCopy("srv/a/r.wav.wav")));
        }
        if (!row.files.empty()) {
            EXPECT_EQ(FileBytes(LocalCopy("srv/a/r.wav")), "RIFF srv/a/r.wav") << "the document is lost";
        }
    }
}

TEST_F(ServerToolTest, AServerPictureWithExifDataGetsFileContentThenExif) {
    // The bundled sample carries Exif data; its label file lies beside the local copy.
    fs::create_directories(LocalCopy("srv/a"));
    fs::copy_file(m_profile + "/drive_c/Docs/sample.jpg", LocalCopy("srv/a/e.jpg"));
    m_dir.Write("profile/drive_c/QDProp/Server/srv/a/ExifInfo.ini",
                "[ExifInfo]\nstrExifVersion=Version of Exif\n");
    const ToolRun run = Qdprop("file --script '" + Script("look.txt", "dump\npage 1\ndump\nclick 2\n") +
                               "' srv/a/e.jpg");
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("tabs \"File Content\" \"EXIF\"\npage 0\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("1039 Edit \"srv/a/e.jpg\""), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("1050 Edit \"Version of Exif = 2.20"), std::string::npos) << run.out;

    const ToolRun exif = Qdprop("exif srv/a/e.jpg");
    ASSERT_EQ(exif.status, 0) << exif.out;
    EXPECT_EQ(exif.out.rfind("Version of Exif = 2.20", 0), 0u) << exif.out;
}

}  // namespace
