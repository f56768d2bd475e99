// The tool's command line as a person meets it: its version, its help, and what it says to a
// command line it cannot run (always after "qdprop: ", with the word they likely meant).
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "qdprop/Version.h"
#include "support/ToolTest.h"

namespace {

// Every line that is not the summary or a dump is a message, and names the tool first.
void ExpectEveryLineNamesTheTool(const std::string& out) {
    std::istringstream lines(out);
    // A final newline yields no extra empty line here, while a blank line inside the output is
    // read as a line and fails the prefix check. Empty output runs no check at all, so callers
    // have to test the text itself too.
    for (std::string line; std::getline(lines, line);) {
        // With a start position of 0, rfind can match only at the very beginning, which makes this
        // a prefix test.
        EXPECT_EQ(line.rfind("qdprop: ", 0), 0u) << line;
    }
}

TEST_F(ToolTest, CommandLinesItCannotRunSayWhatWasMeant) {
    struct Row {
        const char* name;
        // Pasted unchanged into a shell command, so a path brings its own single quotes, which
        // also keep its backslashes. An empty string leaves the tool with only its --profile
        // option.
        std::string args;
        // Compared as a prefix of the output. A row ending in a newline fixes the whole first
        // line; "a command is required: show, file" leaves the rest of the list open.
        std::string says;
    };
    const Row rows[] = {
        {"a mistyped command", "fiel", "qdprop: unknown command 'fiel'; did you mean 'file'?\n"},
        {"a mistyped catalogue command", "catalogue lst",
         "qdprop: catalogue: unknown command 'lst'; did you mean 'list'?\n"},
        {"a mistyped option before the path", "file --jsn out.json 'C:\\Docs\\a.txt'",
         "qdprop: file: unknown option '--jsn'; did you mean '--json'?\n"},
        {"a mistyped option with its value", "exif 'C:\\Docs\\a.jpg' --jsno=x",
         "qdprop: exif: unknown option '--jsno'; did you mean '--json'?\n"},
        {"nothing near", "frobnicate",
         "qdprop: unknown command 'frobnicate'; the commands are show, file, folder, exif, "
         "profile, catalogue, help\n"},
        {"no command", "", "qdprop: a command is required: show, file"},
        {"an option without its value", "file 'C:\\Docs\\a.txt' --record",
         "qdprop: file: option '--record' needs a value; see 'qdprop help file'\n"},
        {"a missing argument", "exif", "qdprop: exif: PATH is required; see 'qdprop help exif'\n"},
        {"help of a mistyped command", "help catalogue frget",
         "qdprop: catalogue: unknown command 'frget'; did you mean 'forget'?\n"},
        {"show without a display", "show 'C:\\Docs'", "qdprop: cannot show real windows: "},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Both display variables are removed for this one process, so the "show" row meets the
        // same refusal on a desktop machine as on one without a screen.
        const ToolRun run = Shell("env -u DISPLAY -u WAYLAND_DISPLAY '" + Tool() + "' --profile '" +
                                  m_profile + "' " + row.args);
        // EXPECT rather than ASSERT lets the remaining rows run after a failure.
        EXPECT_EQ(run.status, 2) << run.out;
        EXPECT_EQ(run.out.rfind(row.says, 0), 0u) << run.out;
        ExpectEveryLineNamesTheTool(run.out);
    }
}

TEST_F(ToolTest, VersionAndHelpOfEveryCommand) {
    const ToolRun version = Qdprop("--version");
    EXPECT_EQ(version.status, 0);
    // The whole output is compared, so any additional line fails. Starting from a std::string
    // makes + join text.
    EXPECT_EQ(version.out, std::string("qdprop ") + QDPROP_VERSION_STRING + "\n");

    // Run through a path: the usage line still says qdprop.
    const ToolRun top = Shell("cd '" + BinaryDir() + "' && ./app/qdprop/qdprop help");
    EXPECT_EQ(top.status, 0);
    EXPECT_NE(top.out.find("Usage: qdprop [OPTIONS] SUBCOMMAND\n"), std::string::npos) << top.out;
    EXPECT_EQ(top.out.find(BinaryDir()), std::string::npos) << top.out;
    // A two-word entry goes into the command line as it stands: "catalogue list" is run as "help
    // catalogue list" and as "catalogue list --help".
    for (const char* command : {"show", "file", "folder", "exif", "profile", "catalogue",
                                "catalogue list", "catalogue show", "catalogue move",
                                "catalogue forget", "help"}) {
        SCOPED_TRACE(command);
        const ToolRun help = Qdprop(std::string("help ") + command);
        EXPECT_EQ(help.status, 0) << help.out;
        // The space after the name ends the word, so "file" is not satisfied by a longer command
        // that merely starts with it.
        EXPECT_NE(help.out.find(std::string("Usage: qdprop ") + command + " "), std::string::npos)
            << help.out;
        // Both ways of asking must give the same text, byte for byte.
        EXPECT_EQ(Qdprop(std::string(command) + " --help").out, help.out);
    }
}

}  // namespace
