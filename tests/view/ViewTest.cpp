// The real-window view under Qt's offscreen platform: every widget mirrors its window's record
// before and after the library changes it, the preview shows the picture's own pixels and the
// marks where the dump puts them, and a person's clicks and keys on the real widgets give the
// same result, record, messages, message boxes and files as the same actions in a script.
#include <sys/stat.h>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QImage>
#include <QTabBar>
#include <QWheelEvent>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "ViewTestSupport.h"
#include "app/qdprop/DocumentRecord.h"
#include "app/qdprop/FolderRecord.h"
#include "app/qdprop/HostWindow.h"
#include "app/qdprop/PictureFacts.h"
#include "app/qdprop/RecordJson.h"
#include "app/qdprop/Script.h"
#include "platform/afx/Accessibility.h"
#include "platform/afx/Navigation.h"
#include "platform/afx/PaintRecord.h"
#include "platform/afx/PropertySheet.h"
#include "platform/afx/StepAgent.h"
#include "platform/afx/WinApp.h"
#include "platform/win32/DriveNamespace.h"
#include "qdprop/ShowFolderProp.h"
#include "qdprop/ShowFileProp.h"
#include "support/TestProfile.h"
#include "view/EditText.h"
#include "view/FileChooser.h"
#include "view/Screenshot.h"
#include "view/ViewAgent.h"
#include "view/ViewApi.h"
#include "view/WindowMirror.h"

using namespace viewtest;

namespace {

namespace fs = std::filesystem;

// Both paths are drive paths of the test profile, where C:\Docs is the same folder as the
// profile's Docs: Run() writes Docs/memo.wav, and the flows reach it as C:\Docs\memo.wav. No test
// here writes sample.jpg, so it has to come with the profile.
constexpr const wchar_t* kSample = L"C:\\Docs\\sample.jpg";
constexpr const wchar_t* kFolder = L"C:\\Docs";

// What a call of the library left behind, as the host tool reports it, and the profile's files.
struct Outcome {
    // JSON text with the call's result, the record afterwards, the messages the host window
    // received, the message boxes shown and the count of windows left open. Two runs are compared
    // as this text, so a value that differs from run to run must not get into it.
    std::string report;
    std::map<std::string, std::string> files;  // relative path -> "rw"/"r-" and the bytes
};

// Reads every regular file below the folder into memory, so the result outlives the profile it
// came from. Keys are relative to the folder, because each run has a profile of its own and
// absolute paths would never match.
std::map<std::string, std::string> Files(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        // The owner's write permission goes in front of the bytes, so a flow that changes only a
        // file's read-only state still shows as a difference.
        const bool writable = (entry.status().permissions() & fs::perms::owner_write) != fs::perms::none;
        // The inbox's start time is the moment OK was pressed: the person's run and the script's
        // may fall in different seconds.
        const std::string text =
            std::regex_replace(bytes.str(), std::regex("TimeFrom=[^\r\n]*"), "TimeFrom=(when OK was pressed)");
        files[fs::relative(entry.path(), folder).string()] = (writable ? "rw " : "r- ") + text;
    }
    return files;
}

// The same files with the same bytes; a difference names the file and shows both sides.
void CompareFiles(const std::map<std::string, std::string>& shown,
                  const std::map<std::string, std::string>& script) {
    // The names are compared before any content. QCOMPARE leaves this function on a mismatch, so
    // the at() below cannot throw for a name that only the script's run produced. The maps are
    // sorted, so equal sets of names give equal lists.
    QStringList shownNames;
    QStringList scriptNames;
    for (const auto& entry : shown) {
        shownNames << QString::fromStdString(entry.first);
    }
    for (const auto& entry : script) {
        scriptNames << QString::fromStdString(entry.first);
    }
    QCOMPARE(shownNames, scriptNames);
    for (const auto& [name, bytes] : script) {
        const std::string& other = shown.at(name);
        if (other != bytes) {
            // Both contents are printed in full first, since QCOMPARE shortens long strings in its
            // own message.
            qWarning("%s, person:\n%s\nscript:\n%s", name.c_str(), other.c_str(), bytes.c_str());
        }
        QCOMPARE(QString::fromStdString(other), QString::fromStdString(bytes));
    }
}

// A short sound file of silence, 8 kHz, 8 bits, mono.
std::string Wave() {
    // Writes the low `bytes` bytes of v, least significant first, as RIFF files need: word(8000,
    // 4) gives 40 1F 00 00 in hexadecimal, for 8000 is 0x1F40.
    const auto word = [](uint32_t v, int bytes) {
        std::string s;
        for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
        return s;
    };
    // 800 samples of one byte each at 8000 a second make a tenth of a second. The RIFF size counts
    // what follows it, 36 + 800 = 836 bytes, so the whole file has 844. The rate appears twice
    // because one-byte mono frames make bytes per second equal to samples per second. Silence in
    // unsigned 8-bit sound is the middle value 0x80, not 0.
    const uint32_t samples = 800;
    return "RIFF" + word(36 + samples, 4) + "WAVEfmt " + word(16, 4) + word(1, 2) + word(1, 2) +
           word(8000, 4) + word(8000, 4) + word(1, 2) + word(8, 2) + "data" + word(samples, 4) +
           std::string(samples, static_cast<char>(0x80));
}

// Shows the sample's sheet (or the folder dialog) with the agent and reports what came of it.
Outcome Run(bool folder, CAgent* agent) {
    // Every run gets a new profile, so the script's run and the person's start from the same files
    // and neither sees what the other changed. The files are read in the return statement, while
    // the profile still exists.
    TestProfile profile;
    profile.WriteFile("Docs/memo.wav", Wave());
    // The file dialog for a voice memo starts in the documents folder: the profile's Docs.
    setenv("XDG_DOCUMENTS_DIR", profile.LinuxPath("Docs").c_str(), 1);
    CHostWindow host;
    // The host window stands in as the thread's main window for the length of the call, and the
    // old pointer is put back before this function returns. Without that, m_pMainWnd would point
    // at a destroyed local once Run() is over.
    CWnd* previousMain = AfxGetThread()->m_pMainWnd;
    AfxGetThread()->m_pMainWnd = &host;
    std::string error;
    // The ordered kind of JSON keeps keys in the order they are added, which makes the dumped text
    // comparable between runs. "messages" and "shown" appear only when there is at least one
    // entry, because push_back is what turns the missing value into an array.
    nlohmann::ordered_json out;
    {
        // The agent is in charge only inside this block. The show call returns once the window has
        // ended, so all of the agent's steps must be queued before Run() is called.
        ScopedAgent scoped(agent);
        if (folder) {
            FolderPropRecord record;
            FillFolderRecord(kFolder, record, &error);
            out["result"] = ShowFolderProp(&record);
            out["record"] = ToJson(record);
        } else {
            FilePropRecord record;
            FillDocumentRecord(kSample, record, &error);
            FillPictureFacts(kSample, record);
            out["result"] = ShowFileProp(&host, &record, TRUE);
            out["record"] = ToJson(record);
        }
    }
    AfxGetThread()->m_pMainWnd = previousMain;
    for (const ReceivedMessage& m : host.Received()) {
        out["messages"].push_back({m.message, m.wParam, m.lParam});
    }
    for (const ShownMessage& m : CDesktop::Instance().Shown()) {
        out["shown"].push_back({win32::Narrow(m.text), m.style});
    }
    out["left open"] = CDesktop::Instance().LeftOpen().size();
    if (!CDesktop::Instance().LeftOpen().empty()) {
        // qFail is called directly because QVERIFY expands to a plain return, which a function
        // with a result cannot have. It records the failure and goes on, so the caller still gets
        // a report to print.
        QTest::qFail("a window was left open", __FILE__, __LINE__);
    }
    return {out.dump(1), Files(profile.Folder())};
}

// Runs a flow's script text through a CStepAgent. All lines are turned into steps before the
// window opens. A failed step and a step never reached both count as failures: the second is how a
// window that closed too early shows up.
Outcome RunScript(bool folder, const std::string& script) {
    std::istringstream in(script);
    CStepAgent agent;
    bool expectFailed = false;
    AddScriptSteps(ParseScript(in), agent, [](const std::string&) {}, &expectFailed);
    Outcome outcome = Run(folder, &agent);
    if (agent.HasFailed() || agent.StepsLeft() != 0) {
        QTest::qFail(("the script failed: " + agent.Failure()).c_str(), __FILE__, __LINE__);
    }
    return outcome;
}

// Runs the scenes already queued in `person` against the real widgets, with the view's own agent
// in place of a scripted one. Scenes must be added before this call. A scene left over means that
// the window it was waiting for never came, so part of the flow was not acted out.
Outcome RunPerson(bool folder, Person& person) {
    Outcome outcome = Run(folder, &view::ViewAgent::Instance());
    if (person.TimedOut()) {
        QTest::qFail("a window was left open", __FILE__, __LINE__);
    }
    if (person.ScenesLeft() != 0) {
        QTest::qFail("scenes left over", __FILE__, __LINE__);
    }
    return outcome;
}

// One flow: the script, and the same actions as a person's scenes on the real widgets.
struct Flow {
    // Also the name of the flow's data row, so it is what a test report shows.
    const char* name;
    bool folder;
    // One action a line, in the order in which they happen across all windows. The scenes are
    // grouped by window instead, so the two can look ordered differently and still do the same.
    const char* script;
    const char* evidence;  // found in the report or the files when the flow did its work
    std::function<void(Person&)> scenes;
};

// On the folder dialog: the inbox box ticked and its settings opened; once they are done,
// `close` ends the folder dialog.
Person& OpenInboxSettings(Person& p, int close) {
    // `close` is captured by value because the scene runs long after this function has returned.
    // The last click comes after everything done in Inbox Settings: ClickOn(1055) does not return
    // until that window is finished, and its actions belong in the next scene. The result is the
    // same Person, so the caller chains that scene on.
    return p.Then([close](QWidget*) {
        ClickOn(1054);
        ClickOn(1055);
        ClickOn(close);
    });
}

// Each flow must leave its evidence in the script's report or files. A control's number means the
// same in both forms, as in "click 1031" and ClickOn(1031), and IDOK and IDCANCEL are 1 and 2 in
// the scripts.
const Flow kFlows[] = {
    {"authors through the glossary, Enter on it, OK", false,
     "click 1031\ntype 1059 Ada Lovelace\nclick 1056\ninsert 1059 Grace Hopper\nclick 1056\n"
     "key enter\nclick 1\n",
     "Ada Lovelace^Grace Hopper",
     [](Person& p) {
         // The first scene's IDOK is the script's last line, "click 1": the click on 1031 opens
         // the glossary, the second scene plays there until Return closes it, and only then does
         // the first scene go on to press OK on the sheet.
         p.Then([](QWidget*) {
              ClickOn(1031);
              ClickOn(IDOK);
          })
             .Then([](QWidget*) {
                 TypeInto(1059, "Ada Lovelace");
                 ClickOn(1056);
                 TypeInto(1059, "Grace Hopper");
                 ClickOn(1056);
                 QTest::keyClick(Widget(1058), Qt::Key_Return);
             });
     }},
    {"Read Only ticked, memo typed, OK", false, "click 1030\ninsert 1023 Low tide\nclick 1\n",
     "6029",
     [](Person& p) {
         // The script's `insert` becomes real keystrokes here.
         p.Then([](QWidget*) {
             ClickOn(1030);
             TypeInto(1023, "Low tide");
             ClickOn(IDOK);
         });
     }},
    {"memo typed, closed with the title bar", false, "insert 1023 Gone\nclick 2\n",
     "\"result\": 0",
     [](Person& p) {
         // Closing through the title bar has to equal the script's "click 2", which is Cancel. The
         // evidence is the text "result": 0, with the space that an indented JSON dump puts after
         // a colon.
         p.Then([](QWidget* sheet) {
             TypeInto(1023, "Gone");
             sheet->close();
         });
     }},
    {"memo typed with Enter and Backspace, OK", false,
     "insert 1023 a\nkey enter\ninsert 1023 bx\nkey backspace\nclick 1\n", "a\\r\\nb",
     [](Person& p) {
         // The memo grows as "a", then a line break, then "bx", and Backspace leaves "b". The
         // model holds the break as CR LF, and the JSON dump writes that as the four characters
         // \r\n, so the evidence is the escaped text a\r\nb and not real control characters.
         p.Then([](QWidget*) {
             TypeInto(1023, "a");
             QTest::keyClick(Widget(1023), Qt::Key_Return);
             QTest::keyClicks(Widget(1023), "bx");
             QTest::keyClick(Widget(1023), Qt::Key_Backspace);
             ClickOn(IDOK);
         });
     }},
    {"Escape on the glossary, then on the sheet", false, "click 1031\nkey escape\nkey escape\n",
     "\"result\": 0",
     [](Person& p) {
         // The Escape for the sheet stands in the first scene but is pressed last, after the
         // second scene has closed the glossary with its own Escape.
         p.Then([](QWidget* sheet) {
              ClickOn(1031);
              QTest::keyClick(sheet, Qt::Key_Escape);
          })
             .Then([](QWidget* glossary) { QTest::keyClick(glossary, Qt::Key_Escape); });
     }},
    {"a voice memo added through the real file dialog", false,
     "click 1025\nchoose C:\\Docs\\memo.wav\nclick 1\n", "WaveFilePath",
     [](Person& p) {
         p.Then([](QWidget*) {
              ClickOn(1025);
              ClickOn(IDOK);
          })
             .Then([](QWidget* window) {
                 // The cast makes sure that the window is a real QFileDialog. A failed QVERIFY in
                 // a scene leaves only that scene's lambda, and the test still counts as failed.
                 auto* files = qobject_cast<QFileDialog*>(window);
                 QVERIFY(files != nullptr);
                 // It starts in the folder of the dialog's drive path.
                 const std::wstring start = WindowText(GetDlgItem(CDesktop::Instance().Top(), 1088));
                 // Control 1088 of the model's window on top holds a drive path. Resolve() may
                 // find no Linux folder for it, so the optional is checked before it is used. Both
                 // sides then go through QDir, so that two spellings of one folder do not count as
                 // a difference.
                 const auto linux = win32::DriveNamespace::Instance().Resolve(start);
                 QVERIFY(linux.has_value());
                 QCOMPARE(files->directory().absolutePath(),
                          QDir(QString::fromStdString(*linux)).absolutePath());
                 QVERIFY(files->nameFilters().join(";").contains("*.wav", Qt::CaseInsensitive));
                 // "fileNameEdit" is the object name that Qt's own file dialog gives its name
                 // field; a native dialog has no such child. Only the bare file name is typed, so
                 // the right file is found only if the dialog stands in the Docs folder.
                 auto* name = files->findChild<QLineEdit*>("fileNameEdit");
                 QVERIFY(name != nullptr);
                 QTest::keyClicks(name, "memo.wav");
                 QTest::keyClick(name, Qt::Key_Return);
             });
     }},
    {"a message box answered", true,
     "click 1054\nclick 1055\nclick 1056\nclick 1\nanswer ok\nclick 2\nclick 2\n",
     "Choose the e-mail folder",
     [](Person& p) {
         // Across the windows the order is 1054, 1055, 1056, OK, then the message box's OK, then
         // Cancel twice. The OK in the second scene brings up the box, the third scene answers it,
         // the second scene goes on with its Cancel, and IDCANCEL from the first scene ends the
         // folder dialog.
         OpenInboxSettings(p, IDCANCEL)
             .Then([](QWidget*) {
                 ClickOn(1056);
                 ClickOn(IDOK);
                 ClickOn(IDCANCEL);
             })
             .Then([](QWidget*) { ClickOn(IDOK); });
     }},
    {"a mail folder chosen with a double click", true,
     "click 1054\nclick 1055\nclick 1056\nclick 1060\nchoose personal: Sent\nclick 1\nclick 1\n"
     "click 1\n",
     "INBOX.Sent",
     [](Person& p) {
         // The double click stands for two script lines, "choose personal: Sent" and the "click 1"
         // that accepts the chooser. That is why the script has three "click 1" lines while the
         // scenes press IDOK only twice.
         OpenInboxSettings(p, IDOK)
             .Then([](QWidget*) {
                 ClickOn(1056);
                 ClickOn(1060);
                 ClickOn(IDOK);
             })
             .Then([](QWidget*) { DoubleClickRow(101, "personal: Sent"); });
     }},
    {"inbox settings with a folder chosen in the tree", true,
     "click 1054\nclick 1055\nclick 1058\nclick 1061\nchoose C:\\QDProp\\Work\nclick 1\nclick 1\n"
     "click 1\n",
     "C:\\QDProp\\Work",
     [](Person& p) {
         // The evidence C:\QDProp\Work has single backslashes. The JSON report would show them
         // doubled, so this text can be found only in the profile's files: the flow passes only if
         // the chosen folder was written there.
         OpenInboxSettings(p, IDOK)
             .Then([](QWidget*) {
                 ClickOn(1058);
                 ClickOn(1061);
                 ClickOn(IDOK);
             })
             .Then([](QWidget*) {
                 // The folder is reached one level at a time from the root, as a person would do
                 // it, where the script names the whole path in one `choose`.
                 ClickTreeItem(14145, "Computer");
                 ClickTreeItem(14145, "System (C:)", true);
                 ClickTreeItem(14145, "QDProp", true);
                 ClickTreeItem(14145, "Work");
                 ClickOn(IDOK);
             });
     }},
};

// Shows the sheet of a picture, with its picture facts, to the agent, with no owner.
void ShowPictureSheet(const wchar_t* path, CAgent* agent) {
    // The caller must keep a TestProfile with the picture in it alive. If the record cannot be
    // filled, QVERIFY2 returns before the sheet opens; the agent's steps then stay undone, which
    // the caller's check of StepsLeft() also catches.
    FilePropRecord record;
    std::string error;
    QVERIFY2(FillDocumentRecord(path, record, &error), error.c_str());
    FillPictureFacts(path, record);
    ScopedAgent scoped(agent);
    ShowFileProp(nullptr, &record, TRUE);
}

// What a screen reader gets of the window on top: the role, a name and the modal state of the
// window, and every shown field that a label names linked to it (labelled-by). `fields` must be
// among them, so that the check is never empty.
void CheckAccessible(HWND window, QAccessible::Role role, std::initializer_list<int> fields) {
    view::WindowMirror& mirror = view::WindowMirror::Instance();
    QAccessibleInterface* top = QAccessible::queryAccessibleInterface(mirror.TopLevel(window));
    // A failed check leaves only this function. The step that called it goes on, so the window is
    // still closed by the later steps and the test does not hang.
    QVERIFY(top != nullptr);
    QCOMPARE(top->role(), role);
    QVERIFY(!top->text(QAccessible::Name).isEmpty());
    QVERIFY(top->state().modal);
    std::set<int> linked;
    const HWND page = ShownPage(window);
    for (HWND control : ControlOrder(window)) {
        // Only visible controls that sit directly on the window or on its shown page count, and
        // only when a real label belongs to them. Controls of the sheet's hidden pages are passed
        // over, so a field has to be checked while its page is shown.
        const HWND label = LabelOf(control);
        if ((control->parent != window && control->parent != page) || !IsWindowVisible(control) ||
            label == nullptr || !RowOf(label).isLabel) {
            continue;
        }
        QAccessibleInterface* field = QAccessible::queryAccessibleInterface(mirror.WidgetOf(control));
        QAccessibleInterface* named = QAccessible::queryAccessibleInterface(mirror.WidgetOf(label));
        QVERIFY(field != nullptr && named != nullptr);
        // Qt's interface of the folder tree reports no relations of its own: the label's
        // label-for side stands for both there.
        bool found = control->cls == WindowClass::TreeView;
        // The link is checked from both ends: the field must name the label, and below the label
        // must name the field. `found` starts true for a tree view, so there the label's end alone
        // decides.
        for (const auto& [other, relation] : field->relations(QAccessible::Label)) {
            found = found || other == named;
        }
        QVERIFY2(found, qPrintable(QString("control %1 is not labelled by %2")
                                       .arg(control->id).arg(label->id)));
        bool labels = false;
        for (const auto& [other, relation] : named->relations(QAccessible::Labelled)) {
            labels = labels || other == field;
        }
        QVERIFY2(labels, qPrintable(QString("label %1 is not for %2").arg(label->id).arg(control->id)));
        linked.insert(control->id);
    }
    // With an empty list only the links met above are checked. With {1020}, for example, the check
    // fails unless 1020 was visible, had a label and was linked to it.
    for (int id : fields) {
        QVERIFY2(linked.count(id) != 0, qPrintable(QString("control %1 has no label").arg(id)));
    }
}

// The colour at a point of the widget's picture, in its logical pixels.
QColor PixelAt(const QImage& image, const QPoint& at) {
    // A grabbed picture has device pixels, while positions on widgets are logical. At a ratio of 2
    // the point (10, 7) is read at (20, 14); a broken ratio is cut down, so x = 10 at 1.25 reads
    // column 12.
    const double ratio = image.devicePixelRatio();
    return image.pixelColor(static_cast<int>(at.x() * ratio), static_cast<int>(at.y() * ratio));
}

}  // namespace

class ViewTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before the other test functions and runs none of them if it fails. On a
    // null agent, `why` is the text of the failure.
    void initTestCase() {
        const char* why = nullptr;
        QVERIFY2(QDViewAgent(&why) != nullptr, why);
    }

    // Caret positions between the model's "\r\n" text and the widget's "\n" text.
    void caretPositionsBetweenModelAndWidget() {
        const std::wstring text = L"ab\r\ncd\r\n";
        // The model's text has eight characters and the widget's "ab\ncd\n" has six, so there are
        // seven caret positions. Position 3 in the widget, before "c", is 4 in the model, since
        // the CR also counts there. 3 and 7 are missing from the list because they lie between a
        // CR and its LF, where a caret never stands.
        const int model[] = {0, 1, 2, 4, 5, 6, 8};
        for (int shown = 0; shown < 7; ++shown) {
            QCOMPARE(view::ModelIndex(text, shown), model[shown]);
            QCOMPARE(view::ShownIndex(text, model[shown]), shown);
        }
        QCOMPARE(view::ShownText(text), QString("ab\ncd\n"));
        QCOMPARE(view::ShownIndex(text, 99), 6);  // clamped to the text
        QCOMPARE(view::ModelIndex(text, 99), 8);
        // A single & marks the access key and goes away; a doubled one stands for a real & and
        // stays as one.
        QCOMPARE(view::WithoutMnemonic(L"&Apply && &Close"), QString("Apply & Close"));
    }

    void fileDialogFilters() {
        // The Windows form is pairs of description and patterns with | between them. Qt wants one
        // string with the patterns in brackets and spaces for semicolons. Here the description's
        // own "(*.wav)" differs from the two patterns, so the brackets are added after it.
        QCOMPARE(view::NameFilters(L"Wave Files (*.wav)|*.wav;*.WAV|All Files|*.*||"),
                 QStringList({"Wave Files (*.wav) (*.wav *.WAV)", "All Files (*.*)"}));
        // The description already ends with exactly these patterns in brackets, so nothing is
        // added and the person does not read them twice.
        QCOMPARE(view::NameFilters(L"WAV Files (*.wav)|*.wav||"), QStringList({"WAV Files (*.wav)"}));
        QCOMPARE(view::NameFilters(L""), QStringList());
        // A description with no patterns after it gives no filter at all.
        QCOMPARE(view::NameFilters(L"Odd|"), QStringList());
    }

    void sheetWidgetsMirrorTheModel() {
        TestProfile profile;
        CStepAgent agent;
        // A step that opens or closes a window ends there, and the next step's op.Window() is the
        // window then on top. So the comparison after the click on 1031 is of the glossary, and
        // the one after its OK is of the sheet again.
        agent.Then([](WindowOperator& op) { CompareWithModel(op.Window()); })
            .Then([](WindowOperator& op) { op.ShowPage(1); })
            .Then([](WindowOperator& op) { CompareWithModel(op.Window()); })
            .Then([](WindowOperator& op) { op.ShowPage(2); })
            .Then([](WindowOperator& op) {
                // The wheel over the tabs changes nothing the model did not.
                auto* tabs = view::WindowMirror::Instance().WidgetOf(op.Control(AFX_IDC_TAB_CONTROL));
                // One notch of the wheel upwards, 120 units, would move a plain QTabBar to the tab
                // before. Page 2 is shown at this point, so there is such a tab to go to.
                // sendEvent delivers the event before it returns, which lets the comparison stand
                // in the same step.
                QTabBar* bar = tabs->findChild<QTabBar*>();
                QWheelEvent wheel(QPointF(10, 10), bar->mapToGlobal(QPointF(10, 10)), QPoint(),
                                  QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                                  false);
                QApplication::sendEvent(bar, &wheel);
                CompareWithModel(op.Window());
            })
            .Then([](WindowOperator& op) {
                op.ShowPage(0);
                op.Click(1030);
                op.Type(1023, L"two\r\nlines");
            })
            .Then([](WindowOperator& op) { CompareWithModel(op.Window()); })
            .Then([](WindowOperator& op) { op.Click(1031); })  // the glossary over the sheet
            .Then([](WindowOperator& op) { CompareWithModel(op.Window()); })
            .Then([](WindowOperator& op) {
                op.Type(1059, L"Ada");
                op.Click(1056);
            })
            .Then([](WindowOperator& op) { CompareWithModel(op.Window()); })
            .Then([](WindowOperator& op) { op.Click(IDOK); })
            .Then([](WindowOperator& op) { CompareWithModel(op.Window()); })
            .Then([](WindowOperator& op) { op.Click(IDCANCEL); });
        Run(false, &agent);
        // The failure is checked first because it has a text to show. The count of steps left is
        // needed as well: had the sheet closed early, the comparisons after that point would never
        // have run and the test would look passed.
        QVERIFY2(!agent.HasFailed(), agent.Failure().c_str());
        QCOMPARE(agent.StepsLeft(), size_t{0});
    }

    // A document that is no picture: the File Content page, made while the sheet is shown,
    // hides its resolution row and moves the rows below it up; without categories the
    // Information page hides the category row.
    void pageThatHidesAndMovesRows() {
        TestProfile profile;
        // Set before the sheet is made, since the first comparison already looks at the
        // Information page without its category row.
        profile.SetHostValue(L"Host", L"SupportCategory", L"0");
        profile.WriteFile("Docs/letter.txt", "Dear reader");
        CStepAgent agent;
        std::string before, after;
        agent.Then([](WindowOperator& op) { CompareWithModel(op.Window()); })
            .Then([](WindowOperator& op) { op.ShowPage(1); })
            .Then([](WindowOperator& op) {
                QVERIFY(!op.IsVisible(1041));  // the resolution row went
                CompareWithModel(op.Window());
            })
            .Then([](WindowOperator& op) { op.Click(IDCANCEL); });
        FilePropRecord record;
        std::string error;
        // Picture facts are not filled in here, unlike in ShowPictureSheet(), because the document
        // is plain text.
        QVERIFY(FillDocumentRecord(L"C:\\Docs\\letter.txt", record, &error));
        {
            ScopedAgent scoped(&agent);
            ShowFileProp(nullptr, &record, TRUE);
        }
        QVERIFY2(!agent.HasFailed(), agent.Failure().c_str());
        QCOMPARE(agent.StepsLeft(), size_t{0});
    }

    // The values of File Content are selected with the mouse as text, the selection the
    // model's (the value clicked takes the focus); their captions are not, and the model's
    // texts stay.
    void fileContentValuesSelectWithTheMouse() {
        TestProfile profile;
        CStepAgent agent;
        agent.Then([](WindowOperator& op) { op.ShowPage(1); })
            .Then([](WindowOperator& op) {
                QVERIFY(view::WindowMirror::Instance().TopLevel(op.Window()) != nullptr);
                for (int id : {1040, 1041, 1042, 1043, 1052}) {
                    auto* label = qobject_cast<QLabel*>(
                        view::WindowMirror::Instance().WidgetOf(op.Control(id)));
                    QVERIFY(label != nullptr);
                    const QString text = label->text();
                    QVERIFY2(!text.isEmpty(), qPrintable(QString("value %1").arg(id)));
                    const int y = label->height() / 2;
                    // The drag goes from just inside the left edge to just inside the right edge
                    // at half height, so it has to cover the whole text.
                    QTest::mousePress(label, Qt::LeftButton, {}, QPoint(1, y));
                    QTest::mouseMove(label, QPoint(label->width() - 1, y));
                    QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(label->width() - 1, y));
                    QCOMPARE(label->selectedText(), text);
                    QCOMPARE(QString::fromStdWString(op.Text(id)), text);
                    QCOMPARE(op.Focused(), op.Control(id));
                    // The caret is at the end the mouse was dragged to and the anchor where it was
                    // pressed. From left to right the difference is therefore the positive length
                    // of the text: 8 for a value of eight characters.
                    QCOMPARE(op.Control(id)->caret - op.Control(id)->anchor, int(op.Text(id).size()));
                }
                auto* caption = qobject_cast<QLabel*>(
                    view::WindowMirror::Instance().WidgetOf(op.Control(1035)));
                QVERIFY(caption != nullptr);
                QVERIFY(!caption->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
                CompareWithModel(op.Window());
            })
            .Then([](WindowOperator& op) { op.Click(IDCANCEL); });
        // The picture is saved before the sheet is shown, though after the steps are queued; they
        // run only inside ShowPictureSheet(). It has to be a real picture, because a document that
        // is none hides row 1041 and there would be no value to select.
        QImage picture(40, 30, QImage::Format_RGB888);
        picture.fill(Qt::gray);
        QVERIFY(picture.save(QString::fromStdString(profile.LinuxPath("Docs/grey.png")), "PNG"));
        ShowPictureSheet(L"C:\\Docs\\grey.png", &agent);
        QVERIFY2(!agent.HasFailed(), agent.Failure().c_str());
        QCOMPARE(agent.StepsLeft(), size_t{0});
    }

    void folderWindowsMirrorTheModel() {
        TestProfile profile;
        const auto compare = [](WindowOperator& op) { CompareWithModel(op.Window()); };
        CStepAgent agent;
        // The steps go down through the windows and back up: folder dialog, inbox settings,
        // mail-folder chooser, folder chooser. The folder chooser is cancelled although a folder
        // was chosen in it, so inbox settings has no local folder and its OK brings up the
        // message. After the answer, one Cancel closes inbox settings and the next the folder
        // dialog.
        agent.Then(compare)
            .Then([](WindowOperator& op) { op.Click(1054); })
            .Then(compare)
            .Then([](WindowOperator& op) { op.Click(1055); })  // inbox settings
            .Then(compare)
            .Then([](WindowOperator& op) { op.Click(1056); })
            .Then(compare)
            .Then([](WindowOperator& op) { op.Click(1060); })  // the mail-folder chooser
            .Then(compare)
            .Then([](WindowOperator& op) { op.Choose("personal: Sent"); })
            .Then(compare)
            .Then([](WindowOperator& op) { op.Click(IDOK); })
            .Then([](WindowOperator& op) {
                op.Click(1058);
                op.Click(1061);  // the folder chooser
            })
            .Then(compare)
            .Then([](WindowOperator& op) { op.Choose("C:\\QDProp"); })
            .Then(compare)
            .Then([](WindowOperator& op) { op.Click(IDCANCEL); })
            .Then([](WindowOperator& op) { op.Click(IDOK); })  // no local folder: a message
            .Then(compare)
            .Then([](WindowOperator& op) { op.Answer("ok"); })
            .Then([](WindowOperator& op) { op.Click(IDCANCEL); })
            .Then([](WindowOperator& op) { op.Click(IDCANCEL); });
        Run(true, &agent);
        QVERIFY2(!agent.HasFailed(), agent.Failure().c_str());
        QCOMPARE(agent.StepsLeft(), size_t{0});
    }

    // The sheet's pages, the glossary, the folder dialog, Inbox Settings, the folder chooser
    // and a message box as a screen reader gets them.
    void windowsAsAScreenReaderGetsThem() {
        TestProfile profile;
        CStepAgent sheet;
        sheet.Then([](WindowOperator& op) { CheckAccessible(op.Window(), QAccessible::Dialog, {1020}); })
            .Then([](WindowOperator& op) { op.ShowPage(1); })
            .Then([](WindowOperator& op) { CheckAccessible(op.Window(), QAccessible::Dialog, {1045}); })
            .Then([](WindowOperator& op) { op.ShowPage(2); })
            .Then([](WindowOperator& op) {
                // No particular field is demanded on this page, but the dialog's role, name and
                // modal state are still checked, and so is each labelled field that is found.
                CheckAccessible(op.Window(), QAccessible::Dialog, {});
                op.ShowPage(0);
                op.Click(1031);  // the glossary over the sheet
            })
            .Then([](WindowOperator& op) { CheckAccessible(op.Window(), QAccessible::Dialog, {}); })
            .Then([](WindowOperator& op) { op.Click(IDCANCEL); })
            .Then([](WindowOperator& op) { op.Click(IDCANCEL); });
        Run(false, &sheet);
        QVERIFY2(!sheet.HasFailed(), sheet.Failure().c_str());
        QCOMPARE(sheet.StepsLeft(), size_t{0});

        const auto dialog = [](WindowOperator& op) { CheckAccessible(op.Window(), QAccessible::Dialog, {}); };
        CStepAgent folder;
        folder.Then(dialog)
            .Then([](WindowOperator& op) {
                op.Click(1054);
                op.Click(1055);  // inbox settings
            })
            .Then(dialog)
            .Then([](WindowOperator& op) {
                op.Click(1058);
                op.Click(1061);  // the folder chooser
            })
            .Then(dialog)
            .Then([](WindowOperator& op) { op.Click(IDCANCEL); })
            .Then([](WindowOperator& op) { op.Click(IDOK); })  // no local folder: a message
            .Then([](WindowOperator& op) {
                // A message box has to report itself as an alert, not as a dialog like the other
                // windows, so that a reader speaks its text when it opens.
                CheckAccessible(op.Window(), QAccessible::AlertMessage, {});
                QAccessibleInterface* box = QAccessible::queryAccessibleInterface(
                    view::WindowMirror::Instance().TopLevel(op.Window()));
                QCOMPARE(box->text(QAccessible::Name), QString::fromStdWString(op.Window()->text));
                // Its text is read once, from its label, as a plain message box's: the box has
                // no description that a reader would say as well.
                const QString text = QString::fromStdWString(op.Text(0xFFFF));
                QVERIFY(!text.isEmpty());
                // All static texts among the direct children are gathered and compared as a list.
                // A second label with the same words would give two entries and fail, where a mere
                // search for the text would pass.
                QStringList readings;
                for (int i = 0; i < box->childCount(); ++i) {
                    if (box->child(i)->role() == QAccessible::StaticText) {
                        readings << box->child(i)->text(QAccessible::Name);
                    }
                }
                QCOMPARE(readings, QStringList{text});
                QCOMPARE(box->text(QAccessible::Description), QString());
            })
            .Then([](WindowOperator& op) { op.Answer("ok"); })
            .Then([](WindowOperator& op) { op.Click(IDCANCEL); })
            .Then([](WindowOperator& op) { op.Click(IDCANCEL); });
        Run(true, &folder);
        QVERIFY2(!folder.HasFailed(), folder.Failure().c_str());
        QCOMPARE(folder.StepsLeft(), size_t{0});
    }

    // Red on the left half, blue on the right: the preview shows those colours inside the
    // bitmap's rectangle, and the dimension marks' lines are drawn where the dump says.
    void previewShowsThePicturesPixelsAndTheMarks() {
        TestProfile profile;
        // Columns 0 to 79 are red and 80 to 159 blue. PNG keeps the colours exactly, so a wrong
        // colour in the preview comes from the drawing and not from the file.
        QImage picture(160, 120, QImage::Format_RGB888);
        picture.fill(Qt::red);
        for (int y = 0; y < 120; ++y) {
            for (int x = 80; x < 160; ++x) {
                picture.setPixelColor(x, y, Qt::blue);
            }
        }
        QVERIFY(picture.save(QString::fromStdString(profile.LinuxPath("Docs/halves.png")), "PNG"));
        CStepAgent agent;
        agent.Then([](WindowOperator& op) { op.ShowPage(1); })
            .Then([](WindowOperator& op) {
                const QImage shot = view::Grab(op.Window());
                QWidget* top = view::WindowMirror::Instance().TopLevel(op.Window());
                // The whole window at the screen's device pixel ratio.
                QCOMPARE(shot.devicePixelRatio(), qApp->devicePixelRatio());
                QCOMPARE(shot.size(), top->size() * qApp->devicePixelRatio());
                HWND preview = op.Control(1048);
                const auto& items = CPaintRecord::Instance().Items(preview);
                QCOMPARE(items.size(), size_t{1});
                QCOMPARE(items[0].kind, DrawnItem::Kind::Bitmap);
                // The recorded rectangles count from the preview's own corner and the shot from
                // the window's, so the widget's offset in the window is added.
                const QPoint origin = view::WindowMirror::Instance().WidgetOf(preview)->mapTo(top, QPoint());
                const RECT& r = items[0].rect;
                const int midY = (r.top + r.bottom) / 2;
                // The samples lie at one and three quarters of the width, far from the seam in the
                // middle where scaling may blend the colours. For a rectangle from 10 to 110 these
                // are x = 35 and x = 85. The limits 230 and 25 leave room for small changes of
                // colour.
                const QColor left = PixelAt(shot, origin + QPoint(r.left + (r.right - r.left) / 4, midY));
                const QColor right = PixelAt(shot, origin + QPoint(r.right - (r.right - r.left) / 4, midY));
                QVERIFY2(left.red() > 230 && left.green() < 25 && left.blue() < 25,
                         qPrintable(left.name()));
                QVERIFY2(right.blue() > 230 && right.red() < 25 && right.green() < 25,
                         qPrintable(right.name()));
                int lines = 0;
                for (int id : {1047, 1046}) {
                    HWND marks = op.Control(id);
                    const QPoint at = view::WindowMirror::Instance().WidgetOf(marks)->mapTo(top, QPoint());
                    for (const DrawnItem& item : CPaintRecord::Instance().Items(marks)) {
                        if (item.kind != DrawnItem::Kind::Line) {
                            continue;
                        }
                        ++lines;
                        // The middle of a line is tested because it lies on the line whatever its
                        // direction, away from the ends: from (0, 5) to (40, 5) it is (20, 5).
                        const QPoint middle((item.from.x + item.to.x) / 2, (item.from.y + item.to.y) / 2);
                        const QColor ink = PixelAt(shot, at + middle);
                        QVERIFY2(ink.lightness() < 60, qPrintable(QString("mark %1 at %2,%3 is %4")
                                                                      .arg(id).arg(middle.x())
                                                                      .arg(middle.y()).arg(ink.name())));
                    }
                }
                // The total over both controls is fixed, because the loop would pass without a
                // single check if no lines had been recorded.
                QCOMPARE(lines, 6);
            })
            .Then([](WindowOperator& op) { op.Click(IDCANCEL); });
        ShowPictureSheet(L"C:\\Docs\\halves.png", &agent);
        QVERIFY2(!agent.HasFailed(), agent.Failure().c_str());
        QCOMPARE(agent.StepsLeft(), size_t{0});
    }

    // A warning with OK and Cancel: the icon of its style left of the text, both buttons.
    void messageBoxShowsTheIconAndButtonsOfItsStyle() {
        CStepAgent agent;
        agent.Then([](WindowOperator& op) {
                CompareWithModel(op.Window());
                QCOMPARE(op.Text(IDOK), std::wstring(L"OK"));
                QCOMPARE(op.Text(IDCANCEL), std::wstring(L"Cancel"));
                const QImage shot = view::Grab(op.Window());
                // A point near the corner gives the background colour against which the icon's
                // pixels are told apart.
                const QColor face = PixelAt(shot, QPoint(2, 2));
                int inked = 0;
                // The icon's square is 32 by 32 pixels from (12, 12), so 1024 points are looked at
                // and more than 200 must differ from the background. The text has to begin at 44
                // or further right, which is 12 + 32.
                for (int y = 12; y < 44; ++y) {
                    for (int x = 12; x < 44; ++x) {
                        inked += PixelAt(shot, QPoint(x, y)) != face ? 1 : 0;
                    }
                }
                QVERIFY2(inked > 200, qPrintable(QString("%1 pixels of the icon drawn").arg(inked)));
                QVERIFY(op.Control(0xFFFF)->rect.left >= 44);  // the text right of the icon
            })
            .Then([](WindowOperator& op) { op.Answer("cancel"); });
        // The agent must be in place before MessageBox() is called, because the call does not
        // return until the step has answered it. Its result has to match that answer, "cancel".
        ScopedAgent scoped(&agent);
        QCOMPARE(CDesktop::Instance().MessageBox(L"The folder is gone.", L"QDProp",
                                                 MB_OKCANCEL | MB_ICONEXCLAMATION),
                 IDCANCEL);
        QVERIFY2(!agent.HasFailed(), agent.Failure().c_str());
    }

    // Qt Test finds this function by its name and runs personActsAsTheScript() once for each row.
    // A row carries only the index into kFlows, so Flow need not be known to Qt's type system; the
    // column's type must stay int to match the QFETCH.
    void personActsAsTheScript_data() {
        QTest::addColumn<int>("row");
        for (size_t i = 0; i < std::size(kFlows); ++i) {
            QTest::newRow(kFlows[i].name) << static_cast<int>(i);
        }
    }
    void personActsAsTheScript() {
        QFETCH(int, row);
        const Flow& flow = kFlows[row];
        // The script runs to its end first, in its own profile, and sets what is expected. The
        // person's run follows with a new Person whose scenes are queued before any window opens.
        const Outcome script = RunScript(flow.folder, flow.script);
        Person person;
        flow.scenes(person);
        const Outcome shown = RunPerson(flow.folder, person);
        if (shown.report != script.report) {
            qWarning("person:\n%s\nscript:\n%s", shown.report.c_str(), script.report.c_str());
        }
        QCOMPARE(QString::fromStdString(shown.report), QString::fromStdString(script.report));
        CompareFiles(shown.files, script.files);
        std::string everything = script.report;
        for (const auto& [name, bytes] : script.files) {
            everything += bytes;
        }
        // The two runs would also agree if both had done nothing. The evidence rules that out, and
        // the script's side is enough to search because the person's was just compared with it.
        QVERIFY2(everything.find(flow.evidence) != std::string::npos, flow.evidence);
    }
};

// Makes main() with the application object that widgets need. The .moc file below it is required
// because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(ViewTest)
#include "ViewTest.moc"
