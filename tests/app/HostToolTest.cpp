// The host tool end to end: the real program loading the real library, operated by scripts on
// fixtures in a fresh profile.
#include <cstdio>
#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>

#include "support/TempDir.h"
#include "support/JsonSchema.h"
#include "support/ToolTest.h"

namespace {

// Each test gets a profile holding one known document, runs the tool through the shell, and checks
// three results: the exit status, the printed text and, where asked for, the JSON report. Control
// ids in scripts and dumps are those of the dialogs, so renumbering a control means changing the
// tests too.
class HostToolTest : public ToolTest {
protected:
    void SetUp() override {
        ToolTest::SetUp();
        // The base's SetUp runs first, then the document goes where the tool sees C:\Docs. Its
        // 4096 bytes give the size text "4 KB" (4096 / 1024), and they are all the letter p, so
        // "PDF Document" cannot come from a PDF header.
        m_dir.Write("profile/drive_c/Docs/report.pdf", std::string(4096, 'p'));
    }
    // Runs a script on the sheet of report.pdf; the JSON report goes to *report.
    ToolRun RunOnReport(const std::string& script, nlohmann::json* report) {
        // The report name is fixed, so a second call in one test replaces the first report. The
        // single quotes keep the shell from eating the backslashes of the drive path; a script
        // path must not hold a quote itself.
        const std::string json = m_dir.Path("report.json");
        const ToolRun run =
            Qdprop("file --json '" + json + "' --script '" + script + "' 'C:\\Docs\\report.pdf'");
        *report = CheckedReport(json);
        // The report is read before the caller has seen the exit status, so callers check
        // run.status before they rely on *report.
        return run;
    }
};

TEST_F(HostToolTest, ExportsOnlyTheEntryPoints) {
    // The lists are compared whole with the sorted output of nm: an extra export fails just as a
    // lost one does, and a new entry point must be added at its sorted place.
    const struct {
        const char* library;
        const char* entryPoints;
    } rows[] = {
        {"libqdprop.so",
         "QDPropDeleteBitmap\nQDPropSetProfileFolder\nQDPropVersion\nShowFileProp\n"
         "ShowFolderProp\n"},
        {"libqdview.so", "QDViewAgent\nQDViewScreenshot\nQDViewSetOwner\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.library);
        // The linker's own markers of the data's end are no entry points.
        const ToolRun run = Shell("nm -D --defined-only '" + BinaryDir() + "/lib/" + row.library +
                                  "' | awk '{print $3}' | grep -v '^_\\(_bss_start\\|edata\\|end\\)$' | sort");
        // A shell pipeline by default returns the status of its last command, here sort. Trouble
        // in nm therefore shows in the comparison of the names, not here.
        ASSERT_EQ(run.status, 0) << run.out;
        EXPECT_EQ(run.out, row.entryPoints);
    }
}

TEST_F(HostToolTest, DumpsEveryPageAndCancelsWithoutAScript) {
    // With no script the tool walks through the pages itself and then cancels: "result 0" is the
    // sheet's answer, while the exit status is 0 because the run succeeded.
    const ToolRun run = Qdprop("file 'C:\\Docs\\report.pdf'");
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("sheet \"File Property\"\ntabs \"Information\" \"File Content\"\npage 0\n"),
              std::string::npos)
        << run.out;
    // The dump writes a backslash inside quoted text as two, and the C++ literal doubles each
    // again, hence four here for one in the path.
    EXPECT_NE(run.out.find("1039 Edit \"C:\\\\Docs\\\\report.pdf\""), std::string::npos);
    EXPECT_NE(run.out.find("1040 Static \"PDF Document\""), std::string::npos);
    EXPECT_NE(run.out.find("1043 Static \"4 KB\""), std::string::npos);
    EXPECT_NE(run.out.find("result 0"), std::string::npos);
}

TEST_F(HostToolTest, ScriptJsonAndRecordFile) {
    // The line starting with # is skipped. "click 1" confirms the sheet, which gives result 1
    // below, and "expect" checks that the type from the record replaces the "PDF Document" shown
    // without a record.
    const std::string script = Script("ok.txt",
                                      "# look, check, confirm\n"
                                      "dump\n"
                                      "page 1\n"
                                      "expect 1040 Scanned Contract\n"
                                      "click 1\n");
    m_dir.Write("record.json", R"({"strImageType": "Scanned Contract", "strAuthor": "Ann^Bob"})");
    const std::string json = m_dir.Path("out.json");
    const ToolRun run = Qdprop("file --record '" + m_dir.Path("record.json") + "' --json '" + json +
                           "' --script '" + script + "' 'C:\\Docs\\report.pdf'");
    ASSERT_EQ(run.status, 0) << run.out;
    const nlohmann::json report = CheckedReport(json);
    EXPECT_EQ(report["result"], 1);
    EXPECT_EQ(report["record"]["strImageType"], "Scanned Contract");
    EXPECT_EQ(report["record"]["strAuthor"], "Ann^Bob");
    // The record file names neither the folder nor the kind, so these two values were filled in
    // during the run; the folder keeps its closing backslash.
    EXPECT_EQ(report["record"]["strFolder"], "C:\\Docs\\");
    EXPECT_EQ(report["record"]["nKind"], 1);
    EXPECT_TRUE(report["messages"].empty());
    EXPECT_TRUE(report["shown"].empty());
}

TEST_F(HostToolTest, LinuxPathsBecomeZDrivePaths) {
    m_dir.Write("plain.txt", "x");
    // Builds the expected drive path by hand: /tmp/a/plain.txt would become Z:\tmp\a\plain.txt.
    // The script's "expect" does the comparing, and a mismatch would end the run with status 1
    // instead of 0. Leaving by "click 2" still counts as success.
    std::string drivePath = "Z:" + m_dir.Path("plain.txt");
    std::replace(drivePath.begin(), drivePath.end(), '/', '\\');
    const std::string script = Script("s", "page 1\nexpect 1039 " + drivePath + "\nclick 2\n");
    const ToolRun run = Qdprop("file --script '" + script + "' '" + m_dir.Path("plain.txt") + "'");
    EXPECT_EQ(run.status, 0) << run.out;
}

TEST_F(HostToolTest, ExitStatusTellsWhatWentWrong) {
    // One report path serves all rows, and no row may create it. A row that did would make the
    // rows after it fail as well.
    const std::string json = m_dir.Path("never.json");
    m_dir.Write("bad.json", "{\"strAuthor\": 5}");
    m_dir.Write("unknown.json", "{\"strNope\": \"x\"}");
    m_dir.Write("broken.json", "{\n  \"strAuthor\": \"a\",\n  oops\n}");
    const std::string missing = m_dir.Path("none.jpg");
    std::string missingOnZ = "Z:" + missing;
    std::replace(missingOnZ.begin(), missingOnZ.end(), '/', '\\');
    // A Linux path is reported as it was typed, with the drive path in brackets. This string has
    // to outlive the table, since a row keeps only a pointer to its characters.
    const std::string namedAsTyped = "no such file: " + missing + " (" + missingOnZ + ")";
    struct Row {
        const char* name;
        std::string args;
        int status;
        const char* says;
    };
    // Status 2 stands for bad input, including an action left over once the sheet has closed; 1
    // for an expectation that did not hold; 3 for a script that ran out with a window open. The
    // script files are all written while the table is built, before the first run, so each needs a
    // name of its own. A hidden control is refused with the same words as one that does not exist.
    const Row rows[] = {
        {"missing file", "file 'C:\\Docs\\none.pdf'", 2, "no such file: C:\\Docs\\none.pdf\n"},
        {"a Linux path named as typed", "file '" + missing + "'", 2, namedAsTyped.c_str()},
        {"a folder", "file 'C:\\Docs'", 2, "a folder, not a document"},
        {"unknown action", "file --script '" + Script("a", "wave 1\n") + "' 'C:\\Docs\\report.pdf'",
         2, "unknown action"},
        {"unknown control", "file --script '" + Script("b", "click 4242\n") + "' 'C:\\Docs\\report.pdf'",
         2, "no control 4242"},
        {"hidden control", "file --script '" + Script("c", "click 12321\n") + "' 'C:\\Docs\\report.pdf'",
         2, "no control 12321"},
        {"wrong record type", "file --record '" + m_dir.Path("bad.json") + "' 'C:\\Docs\\report.pdf'",
         2, "must be a string"},
        {"unknown record field", "file --record '" + m_dir.Path("unknown.json") +
         "' 'C:\\Docs\\report.pdf'", 2, "no field strNope"},
        {"malformed JSON", "file --record '" + m_dir.Path("broken.json") + "' 'C:\\Docs\\report.pdf'",
         2, "broken.json: not valid JSON at line 3, column 3"},
        {"failed expectation", "file --script '" + Script("d", "page 1\nexpect 1040 Nothing\n") +
         "' 'C:\\Docs\\report.pdf'", 1, "shows \"PDF Document\", not \"Nothing\""},
        {"actions left after the sheet closed", "file --script '" + Script("f", "click 2\ndump\n") +
         "' 'C:\\Docs\\report.pdf'", 2, "1 script action(s) left"},
        {"script ends with the sheet open", "file --script '" + Script("e", "dump\n") +
         "' 'C:\\Docs\\report.pdf'", 3, "while a window was open"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const ToolRun run = Qdprop(row.args + " --json '" + json + "'");
        EXPECT_EQ(run.status, row.status) << run.out;
        EXPECT_NE(run.out.find(row.says), std::string::npos) << run.out;
        EXPECT_FALSE(std::ifstream(json).good()) << "nothing is written on failure";
    }
}

// --gui on a display that is named but does not answer: told before Qt starts (which would
// abort the tool), bad input.
TEST_F(HostToolTest, GuiWithoutADisplayThatAnswersSaysWhichOne) {
    // The env text goes into the command unquoted, so a row may hold several assignments, as the
    // Wayland one does. Its runtime folder does not exist, so no socket can be found there. The
    // empty row leaves both display variables unset.
    struct Row {
        const char* env;
        const char* says;
    } rows[] = {
        {"DISPLAY=localhost:97", "no display at DISPLAY=localhost:97"},
        {"DISPLAY=foo", "no display at DISPLAY=foo"},
        {"DISPLAY=:97", "no display at DISPLAY=:97"},
        {"WAYLAND_DISPLAY=wayland-97 XDG_RUNTIME_DIR=/nonexistent", "no display at WAYLAND_DISPLAY=wayland-97"},
        {"", "neither DISPLAY nor WAYLAND_DISPLAY is set"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.env);
        // The variables of the session running the tests are removed first. Otherwise a real
        // display, or a Qt platform chosen by the environment, could change the outcome of a row.
        const ToolRun run = Shell(std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ") +
                                  row.env + " '" + Tool() + "' --profile '" + m_profile +
                                  "' file 'C:\\Docs\\report.pdf' --gui");
        EXPECT_EQ(run.status, 2) << run.out;
        EXPECT_NE(run.out.find(row.says), std::string::npos) << run.out;
    }
}

TEST_F(HostToolTest, ExifReportAsThePageShowsIt) {
    const std::string data = QDPROP_TEST_DATA "/exif/";
    for (const char* sample : {"camera-intel.jpg", "camera-motorola.tif"}) {
        SCOPED_TRACE(sample);
        const ToolRun run = Qdprop(std::string("exif '") + data + sample + "'");
        EXPECT_EQ(run.status, 0);
        // The expected text is read in binary and compared whole, line ends included. A missing
        // .expected file reads as empty and so fails the comparison.
        std::ifstream expected(data + sample + ".expected", std::ios::binary);
        EXPECT_EQ(run.out, std::string(std::istreambuf_iterator<char>(expected), {}));
        // As JSON: one entry per line of the text, in its order.
        const ToolRun json = Qdprop(std::string("exif --json '") + data + sample + "'");
        EXPECT_EQ(json.status, 0);
        std::string lines;
        // Rebuilding the text from label and value proves that both forms carry the same entries
        // in the same order; a lost, added or moved entry makes the strings differ.
        for (const nlohmann::json& entry : SchemaCheckedJson("exif", json.out)) {
            lines += entry["label"].get<std::string>() + " = " + entry["value"].get<std::string>() + "\r\n";
        }
        EXPECT_EQ(lines, run.out);
    }
    const ToolRun first = Qdprop(std::string("exif --json '") + data + "camera-intel.jpg'");
    // The whole object is compared, so an additional key would fail too, and the tag must be a
    // number rather than a string.
    EXPECT_EQ(nlohmann::json::parse(first.out, nullptr, false)[0],
              (nlohmann::json{{"tag", 0x9000}, {"label", "Exif Version"}, {"value", "2.20 (R98)"}}));
    // Status 1 means the file was read but has no EXIF data, and 2 that it could not be had at
    // all. With --json the empty case still prints a valid empty array.
    const ToolRun none = Qdprop("exif 'C:\\Docs\\report.pdf'");
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.out, "");
    const ToolRun noneAsJson = Qdprop("exif --json 'C:\\Docs\\report.pdf'");
    EXPECT_EQ(noneAsJson.status, 1);
    EXPECT_EQ(SchemaCheckedJson("exif", noneAsJson.out), nlohmann::json::array());
    EXPECT_EQ(Qdprop("exif 'C:\\Docs\\missing.jpg'").status, 2);

    // The same picture in the sheet gets its EXIF page.
    m_dir.Write("profile/drive_c/Pics/cam.jpg", "");
    const ToolRun copy = Shell("cp '" + data + "camera-intel.jpg' '" + m_profile +
                               "/drive_c/Pics/cam.jpg'");
    ASSERT_EQ(copy.status, 0);
    const ToolRun sheet = Qdprop("file 'C:\\Pics\\cam.jpg'");
    // The third tab is what differs from report.pdf, which shows just the first two.
    EXPECT_NE(sheet.out.find("tabs \"Information\" \"File Content\" \"EXIF\""), std::string::npos) << sheet.out;
    EXPECT_NE(sheet.out.find("1050 Edit \"Exif Version = 2.20 (R98)\\r\\n"), std::string::npos);
}

TEST_F(HostToolTest, ProfileListsItsFiles) {
    const ToolRun run = Qdprop("profile");
    ASSERT_EQ(run.status, 0);
    // The newline at the end of each expected line makes the match cover the full path, not merely
    // its beginning.
    EXPECT_NE(run.out.find("Profile = " + m_profile + "\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("C = " + m_profile + "/drive_c\n"), std::string::npos);
    EXPECT_NE(run.out.find("InboxRegistry = " + m_profile + "/drive_c/QDProp/Inbox.ini\n"),
              std::string::npos);
}

TEST_F(HostToolTest, InformationPageWithGlossaryReadOnlyAndVoiceMemo) {
    // A WAV file of 8 silent mono frames stands for the microphone; played sound goes to a file.
    std::string wav = "RIFF";
    // Appends the n lowest bytes of v, lowest first, as WAV wants its numbers: 8000 is 0x1F40 and
    // becomes 40 1F 00 00.
    const auto le = [&wav](uint32_t v, int n) {
        for (int i = 0; i < n; ++i) {
            wav += static_cast<char>((v >> (8 * i)) & 0xFF);
        }
    };
    // The RIFF size counts all that follows it: 4 bytes for WAVE, 24 for the fmt chunk and 8 for
    // the data header make 36, plus 16 bytes of sound.
    le(36 + 16, 4);
    wav += "WAVEfmt ";
    // In order: chunk size, PCM, one channel, 8000 frames a second, 16000 bytes a second (8000 *
    // 2), 2 bytes a frame, 16 bits a sample. Eight frames of 2 bytes give the 16 bytes of data.
    le(16, 4), le(1, 2), le(1, 2), le(8000, 4), le(16000, 4), le(2, 2), le(16, 2);
    wav += "data";
    le(16, 4);
    wav += std::string(16, '\0');
    m_dir.Write("profile/mic.wav", wav);
    // Both names are relative and resolve inside the profile. sed succeeds even when no line
    // matched, so the check for speaker.wav further down is what shows that the setting took
    // effect.
    ASSERT_EQ(Shell("sed -i 's|^VoiceCaptureSource =.*|VoiceCaptureSource = mic.wav|; "
                    "s|^VoicePlaybackSink =.*|VoicePlaybackSink = speaker.wav|' '" +
                    m_profile + "/host.ini'")
                  .status,
              0);
    // "click 1" goes to the window on top: the first closes the glossary, so that 1021 can be
    // checked on the sheet, and the last confirms the sheet. The recording has to come before
    // Play, and both before that last click, which moves the memo file.
    const std::string script = Script("info.txt",
                                      "click 1032\n"
                                      "type 1059 red^green\n"
                                      "click 1056\n"
                                      "click 1\n"
                                      "expect 1021 red^green\n"
                                      "click 1028\n"
                                      "click 101\n"
                                      "click 101\n"
                                      "click 1\n"
                                      "click 1027\n"
                                      "click 1030\n"
                                      "click 1\n");
    nlohmann::json report;
    const ToolRun run = RunOnReport(script, &report);
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(report["result"], 1);
    EXPECT_EQ(report["record"]["strKeywords"], "red^green");
    // This one message comes from ticking 1030; the script that leaves the box alone reports none.
    ASSERT_EQ(report["messages"].size(), 1u);
    EXPECT_EQ(report["messages"][0]["message"], 6029);
    EXPECT_EQ(report["messages"][0]["wParam"], 1);
    EXPECT_TRUE(report["shown"].empty());
    // The recording went to the memo folder on OK, and Play wrote what it played.
    const ToolRun memos = Shell("ls '" + m_profile + "/drive_c/QDProp/Memos' '" + m_profile +
                                "/drive_c/QDProp/Work'");
    EXPECT_NE(memos.out.find("report.pdf-"), std::string::npos) << memos.out;
    EXPECT_EQ(memos.out.find("QDPropTemp.wav"), std::string::npos) << memos.out;
    // The summary and the report name the memo file and where it came from.
    ASSERT_EQ(report["memo"].size(), 1u);
    EXPECT_EQ(report["memo"][0]["action"], "moved");
    EXPECT_NE(report["memo"][0]["path"].get<std::string>().find("C:\\QDProp\\Memos\\report.pdf-"),
              std::string::npos);
    EXPECT_EQ(report["memo"][0]["from"], "C:\\QDProp\\Work\\QDPropTemp.wav");
    EXPECT_NE(run.out.find("memo moved \"C:\\\\QDProp\\\\Memos\\\\report.pdf-"), std::string::npos)
        << run.out;
    EXPECT_TRUE(std::ifstream(m_profile + "/speaker.wav").good());
    // Read-only is the owner's write permission, gone now.
    EXPECT_EQ(Shell("stat -c %A '" + m_profile + "/drive_c/Docs/report.pdf' | cut -c3").out,
              "-\n");
}

TEST_F(HostToolTest, KeysAndInsertOnTheSheetWithTheFocusInTheDump) {
    // Focus carries from line to line: Shift+Tab leaves the memo for "+/-", Enter opens the
    // glossary there, and Escape closes it with the focus back on the button. Alt+X must not move
    // it, or the following Tab would miss the memo.
    const std::string script = Script("keys.txt",
                                      "type 1023 first\n"
                                      "key enter\n"
                                      "insert 1023 second\n"
                                      "dump\n"
                                      "key shift+tab\n"
                                      "key enter\n"
                                      "dump\n"
                                      "key escape\n"
                                      "key alt+x\n"
                                      "key tab\n"
                                      "key ctrl+enter\n"
                                      "page 1\n"
                                      "dump\n"
                                      "click 1\n");
    nlohmann::json report;
    const ToolRun run = RunOnReport(script, &report);
    ASSERT_EQ(run.status, 0) << run.out;
    // Enter in the memo made a line break; on the focused "+/-" it opened the glossary.
    EXPECT_NE(run.out.find("1023 Edit \"first\\r\\nsecond\" @112,147,291,85 focus\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("window 1054 \"Add/Remove Keywords\"\n"), std::string::npos);
    EXPECT_NE(run.out.find("1059 Edit \"\" @33,201,153,21 focus\n"), std::string::npos);
    EXPECT_NE(run.out.find("tabs \"Information\" \"File Content\" focus\npage 1\n"),
              std::string::npos);
    EXPECT_EQ(report["result"], 1);
    // Tab from "+/-" reached the memo, selecting it whole: Ctrl+Enter typed over it.
    EXPECT_EQ(report["record"]["strMemo"], "\r\n");

    const ToolRun bad = Qdprop("file --script '" + Script("bad.txt", "key f5\n") +
                               "' 'C:\\Docs\\report.pdf'");
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.out.find("script line 1: key takes enter"), std::string::npos) << bad.out;
}

// The edit keys in a script: a selection made with Shift shows in the dump, is cut and pasted
// back twice, and Backspace takes a line break whole.
TEST_F(HostToolTest, EditKeysInAScriptWithTheSelectionInTheDump) {
    // The caret stands at 7 after "one two". Ctrl+Left takes it to 4 and Shift+End selects 4 to 7.
    // Cutting leaves "one ", two pastes give "one twotwo", the line break comes and goes, and
    // Delete at the start removes the "o".
    const std::string script = Script("edit-keys.txt",
                                      "type 1023 one two\n"
                                      "key ctrl+left\n"
                                      "key shift+end\n"
                                      "dump\n"
                                      "key ctrl+x\n"
                                      "key ctrl+v\n"
                                      "key ctrl+v\n"
                                      "key ctrl+enter\n"
                                      "key backspace\n"
                                      "key home\n"
                                      "key delete\n"
                                      "dump\n"
                                      "click 1\n");
    nlohmann::json report;
    const ToolRun run = RunOnReport(script, &report);
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("1023 Edit \"one two\" @112,147,291,85 sel=4,7 focus\n"),
              std::string::npos)
        << run.out;
    // No sel= appears here, as nothing is selected any more; the edit before it shows one.
    EXPECT_NE(run.out.find("1023 Edit \"ne twotwo\" @112,147,291,85 focus\n"), std::string::npos)
        << run.out;
    EXPECT_EQ(report["record"]["strMemo"], "ne twotwo");
}

TEST_F(HostToolTest, ScriptLinesOfAnyLength) {
    // Lines far longer than any person writes, as a generated script may have them.
    const std::string text(200000, 'm');
    const std::string script =
        Script("long.txt", "type 1023 " + text + "\nexpect 1023 " + text + "\nclick 1\n");
    nlohmann::json report;
    const ToolRun run = RunOnReport(script, &report);
    // The output may repeat the long text, so a failure prints just its first 200 characters.
    ASSERT_EQ(run.status, 0) << run.out.substr(0, 200);
    EXPECT_EQ(report["record"]["strMemo"], text);
}

}  // namespace
