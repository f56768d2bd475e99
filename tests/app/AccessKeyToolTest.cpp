// The access keys of every window the library shows, as the dump names them: each caption with
// a letter has one, and no two in a window share it.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <sstream>

#include "support/ToolTest.h"

namespace {

// The dumped windows of a run's output, each as its lines.
std::vector<std::vector<std::string>> Windows(const std::string& out) {
    std::vector<std::vector<std::string>> windows;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("sheet ", 0) == 0 || line.rfind("window ", 0) == 0) {
            windows.emplace_back();
        }
        if (!windows.empty()) {
            windows.back().push_back(line);
        }
    }
    return windows;
}

void ExpectOwnLetters(const std::vector<std::string>& window) {
    SCOPED_TRACE(window.front());
    static const std::regex kButton(R"re(^\d+ Button "([^"]*)" .*)re");
    static const std::regex kAlt(R"( alt=([A-Z0-9])\b)");
    std::map<std::string, std::string> owners;
    for (const std::string& line : window) {
        std::smatch alt;
        if (std::regex_search(line, alt, kAlt)) {
            EXPECT_TRUE(owners.emplace(alt[1], line).second)
                << "alt=" << alt[1] << " twice: " << owners[alt[1]] << " and " << line;
        }
        std::smatch button;
        if (std::regex_match(line, button, kButton) &&
            std::regex_search(button[1].str(), std::regex("[A-Za-z]"))) {
            EXPECT_NE(line.find(" alt="), std::string::npos) << line;
        }
    }
}

TEST_F(ToolTest, EveryWindowGivesItsCaptionsLettersOfTheirOwn) {
    const std::string sheet = Script("sheet.txt",
                                     "dump\nclick 1032\ndump\nclick 2\n"
                                     "page 1\ndump\npage 2\ndump\nclick 2\n");
    const std::string folder =
        Script("folder.txt", "dump\nclick 1054\nclick 1055\ndump\nclick 2\nclick 2\n");
    std::filesystem::create_directories(m_dir.Path("profile/drive_c/Docs/Inbox"));
    const ToolRun file = Qdprop("file 'C:\\Docs\\sample.jpg' --script '" + sheet + "'");
    const ToolRun dialog = Qdprop("folder 'C:\\Docs\\Inbox' --script '" + folder + "'");
    ASSERT_EQ(file.status, 0) << file.out;
    ASSERT_EQ(dialog.status, 0) << dialog.out;
    const auto windows = Windows(file.out + dialog.out);
    ASSERT_EQ(windows.size(), 6u) << file.out << dialog.out;
    for (const auto& window : windows) {
        ExpectOwnLetters(window);
    }
}

}  // namespace
