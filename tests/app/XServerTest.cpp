// A person at a real X server: the host tool's `file PATH --gui` and `folder PATH --gui` on
// their own Xvfb, operated by xdotool clicking and typing at screen coordinates. The coordinates
// are the model's: each control's rectangle in its window (read from the same window opened
// here, headless) plus the real window's position on the screen. What the tool reports, and
// the files it changes, must be what the same actions in a script give.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/qdprop/DocumentRecord.h"
#include "app/qdprop/FolderRecord.h"
#include "platform/afx/StepAgent.h"
#include "qdprop/ControlIds.h"
#include "qdprop/ShowFileProp.h"
#include "qdprop/ShowFolderProp.h"
#include "support/JsonSchema.h"
#include "support/TempDir.h"
#include "support/TestProfile.h"
#include "support/ToolRun.h"

namespace {

using namespace std::chrono_literals;
using qdprop::ids::glossary::IDC_ADD;
using qdprop::ids::glossary::IDC_NAME;
using qdprop::ids::info::IDC_AUTHOR_GLOSSARY;
using qdprop::ids::info::IDC_READONLY;
namespace folder = qdprop::ids::folder;

const char* const kSample = "C:\\Docs\\sample.jpg";
const char* const kFolder = "C:\\Docs";

// A child process run with `timeout`, so that it ends even when this test does not get to
// end it; ended (and waited for) with the object.
class Child {
public:
    // argv[0] is looked up on the path; `keepFd` stays open in the child.
    Child(std::vector<std::string> argv, const std::string& output, int keepFd = -1) {
        argv.insert(argv.begin(), {"timeout", "--kill-after=5", "90"});
        m_pid = fork();
        if (m_pid == 0) {
            const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(out, 1);
            dup2(out, 2);
            for (int fd = 3; fd < 1024; ++fd) {
                if (fd != keepFd) {
                    close(fd);
                }
            }
            std::vector<char*> args;
            for (std::string& a : argv) {
                args.push_back(a.data());
            }
            args.push_back(nullptr);
            execvp(args[0], args.data());
            _exit(127);
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() {
        if (m_pid > 0 && !m_done) {
            kill(m_pid, SIGTERM);
            Wait(10s);
        }
    }
    // The exit status, or -1 when the child has not ended within `limit` (it is then killed).
    int Wait(std::chrono::seconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!m_done) {
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_done = true;
                m_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            } else if (std::chrono::steady_clock::now() > end) {
                kill(m_pid, SIGKILL);
                waitpid(m_pid, &status, 0);
                m_done = true;
            } else {
                std::this_thread::sleep_for(20ms);
            }
        }
        return m_status;
    }
    bool Started() const { return m_pid > 0; }

private:
    pid_t m_pid = -1;
    bool m_done = false;
    int m_status = -1;
};

// Xvfb on a display number it picks itself among the free ones (-displayfd).
class XServer {
public:
    explicit XServer(const std::string& log) {
        int fds[2];
        if (pipe(fds) != 0) {
            return;
        }
        m_server = std::make_unique<Child>(
            std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                                     "1024x768x24", "-nolisten", "tcp"},
            log, fds[1]);
        close(fds[1]);
        std::string number;
        pollfd p = {fds[0], POLLIN, 0};
        char c = 0;
        while (poll(&p, 1, 15000) == 1 && read(fds[0], &c, 1) == 1 && c != '\n') {
            number += c;
        }
        close(fds[0]);
        if (!number.empty()) {
            m_display = ":" + number;
        }
    }
    // Empty when the server did not start.
    const std::string& Display() const { return m_display; }

private:
    std::unique_ptr<Child> m_server;
    std::string m_display;
};

// openbox on the test's X server, for a run that needs a window manager (one that gives the
// keyboard's focus to the window that maps, as a desktop does); ended with the object.
class WindowManager {
public:
    WindowManager(const std::string& display, const std::string& log) {
        m_manager = std::make_unique<Child>(
            std::vector<std::string>{"env", "DISPLAY=" + display, "openbox", "--sm-disable"}, log);
        // Ready once it answers for the desktops it manages.
        for (int i = 0; i < 200 && !m_ready; ++i) {
            m_ready = Shell("DISPLAY=" + display + " xdotool get_num_desktops").status == 0;
            if (!m_ready) {
                std::this_thread::sleep_for(50ms);
            }
        }
    }
    bool Ready() const { return m_ready; }

private:
    std::unique_ptr<Child> m_manager;
    bool m_ready = false;
};

struct Point {
    int x = 0, y = 0;
};

// Where a person clicks a control, in the client area of its top-level window, from the model:
// a button or an edit in its middle, a check box on its box (at the left end, half way down).
Point PointInWindow(WindowOperator& op, int id) {
    HWND hwnd = op.Control(id);
    RECT control{};
    RECT window{};
    GetWindowRect(hwnd, &control);
    GetWindowRect(TopLevelOf(hwnd), &window);
    const bool checkBox =
        hwnd->cls == WindowClass::Button && (hwnd->style & BS_TYPEMASK) == BS_AUTOCHECKBOX;
    const int x = checkBox ? control.left + 6 : (control.left + control.right) / 2;
    return {x - window.left, (control.top + control.bottom) / 2 - window.top};
}

// Where the controls the person uses are, in the sheet and in the authors' glossary dialog, by id.
void ReadPoints(std::map<int, Point>* sheet, std::map<int, Point>* glossary) {
    TestProfile profile;
    FilePropRecord record;
    std::string error;
    ASSERT_TRUE(FillDocumentRecord(L"C:\\Docs\\sample.jpg", record, &error)) << error;
    CStepAgent agent;
    agent
        .Then([sheet](WindowOperator& op) {
            for (int id : {IDC_AUTHOR_GLOSSARY, IDC_READONLY, IDOK}) {
                (*sheet)[id] = PointInWindow(op, id);
            }
            op.Click(IDC_AUTHOR_GLOSSARY);
        })
        .Then([glossary](WindowOperator& op) {
            for (int id : {IDC_NAME, IDC_ADD, IDOK}) {
                (*glossary)[id] = PointInWindow(op, id);
            }
            op.Click(IDCANCEL);
        })
        .Then([](WindowOperator& op) { op.Click(IDCANCEL); });
    ScopedAgent scoped(&agent);
    ShowFileProp(nullptr, &record, TRUE);
    ASSERT_FALSE(agent.HasFailed()) << agent.Failure();
}

// Where the folder dialog's memo box, inbox check box and OK are, by id.
void ReadFolderPoints(std::map<int, Point>* dialog) {
    TestProfile profile;
    FolderPropRecord record;
    std::string error;
    ASSERT_TRUE(FillFolderRecord(L"C:\\Docs", record, &error)) << error;
    CStepAgent agent;
    agent.Then([dialog](WindowOperator& op) {
        for (int id : {folder::IDC_MEMO, folder::IDC_SET_AS_INBOX, IDOK}) {
            (*dialog)[id] = PointInWindow(op, id);
        }
        op.Click(IDCANCEL);
    });
    ScopedAgent scoped(&agent);
    ShowFolderProp(&record);
    ASSERT_FALSE(agent.HasFailed()) << agent.Failure();
}

class XServerTest : public testing::Test {
protected:
    ToolRun Xdotool(const std::string& args) {
        return Shell("DISPLAY=" + m_display + " timeout 20 xdotool " + args);
    }
    // The window's position on the screen, once it shows (xdotool waits for it).
    Point WindowAt(const std::string& title) {
        const ToolRun found = Xdotool("search --sync --onlyvisible --name '^" + title + "$'");
        EXPECT_EQ(found.status, 0) << title << ": " << found.out;
        const std::string window = found.out.substr(0, found.out.find('\n'));
        // Qt gives a new window the keyboard focus only once it has heard the window mapped:
        // keys sent before then go to the window behind, which a modal one blocks.
        for (int i = 0; i < 100 && Xdotool("getwindowfocus").out.substr(0, window.size() + 1) !=
                                       window + "\n";
             ++i) {
            std::this_thread::sleep_for(50ms);
        }
        const ToolRun geometry = Xdotool("getwindowgeometry --shell " + window);
        Point at;
        std::istringstream lines(geometry.out);
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("X=", 0) == 0) {
                at.x = std::stoi(line.substr(2));
            } else if (line.rfind("Y=", 0) == 0) {
                at.y = std::stoi(line.substr(2));
            }
        }
        return at;
    }
    // Waits until no window of that title shows.
    void WaitGone(const std::string& title) {
        for (int i = 0; i < 200; ++i) {
            if (Xdotool("search --onlyvisible --name '^" + title + "$'").status != 0) {
                return;
            }
            std::this_thread::sleep_for(50ms);
        }
        ADD_FAILURE() << title << " still shows";
    }
    void Click(Point window, Point control) {
        const ToolRun run = Xdotool("mousemove " + std::to_string(window.x + control.x) + " " +
                                    std::to_string(window.y + control.y) + " click 1");
        EXPECT_EQ(run.status, 0) << run.out;
    }
    // Moves the pointer over the window (a point without a control), so that keys go to it.
    void PointAt(Point window) {
        EXPECT_EQ(Xdotool("mousemove " + std::to_string(window.x + 4) + " " +
                          std::to_string(window.y + 4))
                      .status,
                  0);
    }
    void Type(const std::string& text) {
        EXPECT_EQ(Xdotool("type --delay 20 '" + text + "'").status, 0);
    }
    void PressKey(const std::string& key) { EXPECT_EQ(Xdotool("key " + key).status, 0); }

    // Runs `command` (file or folder, its path) with a script in a fresh profile "scripted",
    // for what the person's run must report.
    void RunScripted(const std::string& command, const std::string& script) {
        m_dir.Write("flow.txt", script);
        const ToolRun run = Shell(Qdprop("scripted") + command + " --json '" +
                                  m_dir.Path("scripted.json") + "' --script '" +
                                  m_dir.Path("flow.txt") + "'");
        ASSERT_EQ(run.status, 0) << run.out;
    }
    // Starts the X server (with a window manager when asked) and `command` with --gui on it,
    // in a fresh profile "person".
    void StartPerson(const std::vector<std::string>& command, bool windowManager = false) {
        ASSERT_EQ(Shell("command -v Xvfb && command -v xdotool && command -v openbox").status, 0)
            << "Xvfb, xdotool and openbox are needed (scripts/deps.sh installs them)";
        m_server = std::make_unique<XServer>(m_dir.Path("xvfb.log"));
        m_display = m_server->Display();
        ASSERT_FALSE(m_display.empty())
            << "Xvfb did not start: " << m_dir.Read("xvfb.log").value_or("");
        if (windowManager) {
            m_manager = std::make_unique<WindowManager>(m_display, m_dir.Path("openbox.log"));
            ASSERT_TRUE(m_manager->Ready())
                << "openbox did not start: " << m_dir.Read("openbox.log").value_or("");
        }
        ASSERT_EQ(Shell(Qdprop("person") + "profile >/dev/null").status, 0);
        std::vector<std::string> argv = {"env", "DISPLAY=" + m_display,
                                         BinaryDir() + "/app/qdprop/qdprop", "--profile",
                                         m_dir.Path("person")};
        argv.insert(argv.end(), command.begin(), command.end());
        argv.insert(argv.end(), {"--gui", "--json", m_dir.Path("person.json")});
        m_tool = std::make_unique<Child>(argv, m_dir.Path("person.out"));
    }
    // Starts `qdprop show PATH` on the X server, as a file manager would, in the profile "person".
    void StartShow(const std::string& path) {
        m_server = std::make_unique<XServer>(m_dir.Path("xvfb.log"));
        m_display = m_server->Display();
        ASSERT_FALSE(m_display.empty())
            << "Xvfb did not start: " << m_dir.Read("xvfb.log").value_or("");
        m_tool = std::make_unique<Child>(
            std::vector<std::string>{"env", "DISPLAY=" + m_display, BinaryDir() + "/app/qdprop/qdprop",
                                     "--profile", m_dir.Path("person"), "show", path},
            m_dir.Path("person.out"));
    }
    // The tool's end and its report, which must equal the script's; the report.
    nlohmann::json PersonsReport() {
        EXPECT_EQ(m_tool->Wait(30s), 0) << m_dir.Read("person.out").value_or("");
        const nlohmann::json person = Report("person.json");
        const nlohmann::json script = Report("scripted.json");
        EXPECT_EQ(person, script) << person.dump(2) << "\n" << script.dump(2);
        return person;
    }
    nlohmann::json Report(const std::string& name) {
        return CheckedReport(m_dir.Path(name));
    }
    std::string Qdprop(const std::string& profile) const {
        return BinaryDir() + "/app/qdprop/qdprop --profile '" + m_dir.Path(profile) + "' ";
    }

    TempDir m_dir;
    std::unique_ptr<XServer> m_server;
    std::unique_ptr<WindowManager> m_manager;
    std::unique_ptr<Child> m_tool;  // ends before the window manager and the server
    std::string m_display;
};

TEST_F(XServerTest, APersonEditsTheAuthorsAndTicksReadOnly) {
    std::map<int, Point> onSheet, onGlossary;
    ReadPoints(&onSheet, &onGlossary);
    ASSERT_FALSE(HasFailure());
    RunScripted(std::string("file '") + kSample + "'",
                "click " + std::to_string(IDC_AUTHOR_GLOSSARY) + "\ninsert " +
                    std::to_string(IDC_NAME) + " Ann Smith\nclick " + std::to_string(IDC_ADD) +
                    "\nclick 1\nclick " + std::to_string(IDC_READONLY) + "\nclick 1\n");
    StartPerson({"file", kSample});
    ASSERT_FALSE(HasFailure());

    const Point sheet = WindowAt("File Property");
    Click(sheet, onSheet[IDC_AUTHOR_GLOSSARY]);
    const Point glossary = WindowAt("Add/Remove Authors");
    Click(glossary, onGlossary[IDC_NAME]);
    Type("Ann Smith");
    Click(glossary, onGlossary[IDC_ADD]);
    Click(glossary, onGlossary[IDOK]);
    WaitGone("Add/Remove Authors");
    Click(sheet, onSheet[IDC_READONLY]);
    Click(sheet, onSheet[IDOK]);

    const nlohmann::json person = PersonsReport();
    EXPECT_EQ(person["result"], 1) << person.dump(2);
    EXPECT_EQ(person["record"]["strAuthor"], "Ann Smith");
    struct stat st {};
    ASSERT_EQ(stat((m_dir.Path("person") + "/drive_c/Docs/sample.jpg").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0222, 0u) << std::oct << st.st_mode;
}

// The folder dialog with keys from the X server: Enter in its memo box makes a line break; a
// message box is answered with Enter.
TEST_F(XServerTest, APersonTypesTheFoldersMemoAndAnswersAMessageBox) {
    std::map<int, Point> onDialog;
    ReadFolderPoints(&onDialog);
    ASSERT_FALSE(HasFailure());
    const std::string memo = std::to_string(folder::IDC_MEMO);
    const std::string inbox = std::to_string(folder::IDC_SET_AS_INBOX);
    RunScripted(std::string("folder '") + kFolder + "'",
                "insert " + memo + " Scans\nkey enter\ninsert " + memo + " 2026\nclick " + inbox +
                    "\nclick 1\nkey enter\nclick " + inbox + "\nclick 1\n");
    StartPerson({"folder", kFolder});
    ASSERT_FALSE(HasFailure());

    const Point dialog = WindowAt("Folder Property");
    Click(dialog, onDialog[folder::IDC_MEMO]);
    Type("Scans");
    PressKey("Return");
    Type("2026");
    // An inbox without a source to bring documents from is refused with a message box.
    Click(dialog, onDialog[folder::IDC_SET_AS_INBOX]);
    Click(dialog, onDialog[IDOK]);
    PointAt(WindowAt("QDProp"));
    PressKey("Return");
    WaitGone("QDProp");
    Click(dialog, onDialog[folder::IDC_SET_AS_INBOX]);
    Click(dialog, onDialog[IDOK]);

    const nlohmann::json person = PersonsReport();
    EXPECT_EQ(person["record"]["strMemo"], "Scans\r\n2026") << person.dump(2);
    EXPECT_EQ(person["shown"].size(), 1u) << person.dump(2);
    EXPECT_EQ(m_dir.Read("person/drive_c/QDProp/Inbox.ini"),
              m_dir.Read("scripted/drive_c/QDProp/Inbox.ini"));
}

// The keyboard alone, under a window manager: Ctrl+Tab goes through the sheet's three pages
// and round to the first, Tab reaches the authors' "+/-" and Space presses it; in the glossary
// dialog the typed name is added by Tab to Add and Space, Enter is its OK, Alt+O the sheet's.
TEST_F(XServerTest, APersonUsesTheKeyboardAloneUnderAWindowManager) {
    RunScripted(std::string("file '") + kSample + "'",
                "key ctrl+tab\nkey ctrl+tab\nkey ctrl+tab\nkey tab\nkey tab\nkey tab\nkey space\n"
                "insert " + std::to_string(IDC_NAME) + " Ann Smith\n"
                "key tab\nkey space\nkey enter\nkey alt+o\n");
    StartPerson({"file", kSample}, true);
    ASSERT_FALSE(HasFailure());

    WindowAt("File Property");
    for (const char* key : {"ctrl+Tab", "ctrl+Tab", "ctrl+Tab", "Tab", "Tab", "Tab", "space"}) {
        PressKey(key);
    }
    WindowAt("Add/Remove Authors");
    Type("Ann Smith");
    PressKey("Tab");
    PressKey("space");
    PressKey("Return");
    WaitGone("Add/Remove Authors");
    PressKey("alt+o");

    const nlohmann::json person = PersonsReport();
    EXPECT_EQ(person["result"], 1) << person.dump(2);
    EXPECT_EQ(person["record"]["strAuthor"], "Ann Smith");
}

// Another run stores the folder's memo while the person's dialog is open: the person's OK is
// told so in a box before the run ends, and Enter (Yes) stores the person's memo after all.
TEST_F(XServerTest, APersonIsAskedAboutAnotherRunsChangeAndKeepsTheirOwn) {
    std::map<int, Point> onDialog;
    ReadFolderPoints(&onDialog);
    ASSERT_FALSE(HasFailure());
    StartPerson({"folder", kFolder});
    ASSERT_FALSE(HasFailure());
    const Point dialog = WindowAt("Folder Property");

    m_dir.Write("theirs.txt", "type " + std::to_string(folder::IDC_MEMO) + " theirs\nclick 1\n");
    const ToolRun theirs = Shell(Qdprop("person") + "folder '" + kFolder + "' --script '" +
                                 m_dir.Path("theirs.txt") + "'");
    ASSERT_EQ(theirs.status, 0) << theirs.out;
    Click(dialog, onDialog[folder::IDC_MEMO]);
    Type("mine");
    Click(dialog, onDialog[IDOK]);
    PointAt(WindowAt("QDProp"));
    PressKey("Return");

    EXPECT_EQ(m_tool->Wait(30s), 0) << m_dir.Read("person.out").value_or("");
    const nlohmann::json person = Report("person.json");
    EXPECT_EQ(person["conflicts"], nlohmann::json::array()) << person.dump(2);
    ASSERT_EQ(person["shown"].size(), 1u) << person.dump(2);
    EXPECT_NE(person["shown"][0]["text"].get<std::string>().find("kept \u201Ctheirs\u201D, yours \u201Cmine\u201D"),
              std::string::npos)
        << person.dump(2);
    const ToolRun stored = Shell(Qdprop("person") + "catalogue show '" + kFolder + "'");
    EXPECT_EQ(nlohmann::json::parse(stored.out, nullptr, false)["strMemo"], "mine") << stored.out;
}

// `show` opens what the path names: a file's sheet, a folder's dialog; Escape closes either.
TEST_F(XServerTest, ShowOpensTheSheetOfAFileAndTheDialogOfAFolder) {
    const struct {
        const char* path;
        const char* title;
        const char* result;  // the folder dialog answers 1 whatever closed it
    } rows[] = {{kSample, "File Property", "result 0\n"}, {kFolder, "Folder Property", "result 1\n"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        StartShow(row.path);
        ASSERT_FALSE(HasFailure());
        PointAt(WindowAt(row.title));
        PressKey("Escape");
        EXPECT_EQ(m_tool->Wait(30s), 0) << m_dir.Read("person.out").value_or("");
        EXPECT_EQ(m_dir.Read("person.out").value_or("").rfind(row.result, 0), 0u)
            << m_dir.Read("person.out").value_or("");
        m_tool.reset();
        m_server.reset();
    }
}

}  // namespace
