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

}  // namespace
