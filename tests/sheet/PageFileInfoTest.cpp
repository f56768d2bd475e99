// The Information page as a person sees it: the record's texts and date, the category row,
// the glossary buttons, the memo box and the read-only box, and what OK writes back into the
// record, the file and the host's main window.
#include "qdprop/sheet/PageFileInfo.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>
#include <ctime>
#include <functional>

#include "platform/afx/StepAgent.h"
#include "platform/afx/WinApp.h"
#include "platform/win32/DriveNamespace.h"
#include "qdprop/ShowFileProp.h"
#include "support/TestProfile.h"

namespace {

// Opens the sheet on its Information page, works the controls through agent steps and then checks
// what OK or Cancel left in the record, the file's mode and the host's window. The fixture makes a
// RecordingMainWindow the thread's main window, so that messages from the library land in a list.
// Document writes a file and builds its record; Show queues the test's steps, adds the closing
// click and runs ShowFileProp. The record is compared after Show has returned, because the page
// writes to it on OK.
constexpr int kTitle = 1019, kAuthor = 1020, kKeywords = 1021, kDate = 1022, kMemo = 1023,
              kReadOnly = 1030, kReadOnlyLabel = 1029, kAuthorGlossary = 1031,
              kKeywordsGlossary = 1032, kCategoryLabel = 1033, kCategory = 1034,
              kAuthorLabel = 1015, kKeywordsLabel = 1016, kMemoLabel = 1018, kTitleLabel = 1014,
              kAdd = 1025, kRecord = 1028, kPlay = 1027, kDelete = 1026, kGlossaryName = 1059,
              kGlossaryAdd = 1056;

// The host's main window: records what the library sends it.
class RecordingMainWindow : public CWnd {
public:
    RecordingMainWindow() {
        // Attach ties the window to this object, which brings the messages sent to it into
        // WindowProc below.
        Attach(CreateWindowRecord(WindowClass::Frame, nullptr, 0, L"host", WS_VISIBLE,
                                  {0, 0, 800, 600}));
    }
    // Detach comes first, so the messages of the destruction no longer reach this object and the
    // base destructor finds no window left to destroy.
    ~RecordingMainWindow() override { ::DestroyWindow(Detach()); }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // Messages from WM_USER upward are an application's own. The system's messages go on to
        // CWnd and stay out of the list, since the tests compare it as a whole.
        if (message >= WM_USER) {
            received.push_back({message, wParam});
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<std::pair<UINT, WPARAM>> received;
};

bool IsReadOnly(const std::string& path) {
    struct stat st {};
    // A file that cannot be examined counts as not read-only, so a true result also means that the
    // file exists. The owner's write bit stands for the attribute.
    return stat(path.c_str(), &st) == 0 && (st.st_mode & S_IWUSR) == 0;
}

class PageFileInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(AfxGetThread(), nullptr);
        // The thread object outlives the test while m_main does not, so the former window is
        // remembered here and put back in TearDown.
        m_previousMain = AfxGetThread()->m_pMainWnd;
        AfxGetThread()->m_pMainWnd = &m_main;
    }
    void TearDown() override { AfxGetThread()->m_pMainWnd = m_previousMain; }

    // A document file C:\Docs\<name> and its record.
    FilePropRecord Document(const char* name, int kind = kKindDocument) {
        m_profile.WriteFile(std::string("Docs/") + name, "document");
        FilePropRecord record;
        record.nKind = kind;
        record.strFolder = L"C:\\Docs\\";
        record.strName = win32::Widen(name);
        return record;
    }

    // Shows the sheet for the record; `steps` run on the Information page, then `close`
    // (1 OK, 2 Cancel) ends it. Returns ShowFileProp's result.
    int Show(FilePropRecord& record, std::vector<CStepAgent::Step> steps, int close = IDOK,
             BOOL allowMemoEdit = TRUE) {
        CStepAgent agent;
        for (CStepAgent::Step& step : steps) {
            // The steps came by value, so moving them into the agent leaves the caller's own list
            // intact.
            agent.Then(std::move(step));
        }
        // Goes behind the test's steps, which must therefore leave the sheet open. A step that
        // closed it would leave this one unused, and the count of steps left would fail the test.
        agent.Then([close](WindowOperator& op) { op.Click(close); });
        ScopedAgent scoped(&agent);
        const int result = ShowFileProp(nullptr, &record, allowMemoEdit);
        EXPECT_FALSE(agent.HasFailed()) << agent.Failure();
        // A step left over means that a window closed too early or an expected dialog did not
        // open. A window left open means the reverse, that the steps ran out first.
        EXPECT_EQ(agent.StepsLeft(), 0u);
        EXPECT_TRUE(CDesktop::Instance().LeftOpen().empty());
        return result;
    }

    TestProfile m_profile;
    RecordingMainWindow m_main;
    CWnd* m_previousMain = nullptr;
};

TEST_F(PageFileInfoTest, ShowsTheRecordAndWritesItBackOnOk) {
    FilePropRecord record = Document("a.tif", kKindPicture);
    record.strAuthor = L"Ann^Bob";
    record.strKeywords = L"x^^y";
    record.strMemo = L"first line\r\nsecond";
    record.strCategoryType = L"Contract";
    record.strYear = L"2010";
    record.strMonth = L"3";
    record.strDay = L"7";
    const int result = Show(record, {[](WindowOperator& op) {
                                EXPECT_EQ(op.Text(kTitleLabel), L"Title :");
                                EXPECT_EQ(op.Text(kTitle), L"a.tif");
                                EXPECT_EQ(op.Text(kAuthor), L"Ann^Bob");
                                EXPECT_EQ(op.Text(kKeywords), L"x^^y");
                                EXPECT_EQ(op.Text(kMemo), L"first line\r\nsecond");
                                EXPECT_EQ(op.Text(kCategory), L"Contract");
                                EXPECT_EQ(op.Text(kReadOnly), L"Read Only");
                                EXPECT_FALSE(op.IsVisible(kReadOnlyLabel));
                                EXPECT_FALSE(op.IsVisible(kDate));
                                // The date control is hidden but still carries the date that OK
                                // writes back, so its stored time is read directly.
                                const SYSTEMTIME date = op.Control(kDate)->time;
                                EXPECT_EQ(date.wYear, 2010);
                                EXPECT_EQ(date.wMonth, 3);
                                EXPECT_EQ(date.wDay, 7);
                                op.Type(kMemo, L"changed");
                            }});
    EXPECT_EQ(result, 1);
    // OK writes the date held by the control, not the old texts, so month 3 and day 7 come back
    // with two digits.
    EXPECT_EQ(record.strYear, CString(L"2010"));
    EXPECT_EQ(record.strMonth, CString(L"03"));
    EXPECT_EQ(record.strDay, CString(L"07"));
    EXPECT_EQ(record.strMemo, CString(L"changed"));
    EXPECT_EQ(record.strAuthor, CString(L"Ann^Bob"));
    EXPECT_EQ(record.strKeywords, CString(L"x^^y"));
    EXPECT_EQ(record.strCategoryType, CString(L"Contract"));
    // The read-only box was not touched, so the host has nothing to be told.
    EXPECT_TRUE(m_main.received.empty());
}

TEST_F(PageFileInfoTest, MissingOrImpossibleDateTakesTheFileModificationTime) {
    struct Row {
        const char* name;
        const wchar_t *year, *month, *day;
        const wchar_t *wantYear, *wantMonth, *wantDay;
    };
    // One empty or refused field sends the whole date to the file's time, 15 June 2005. Days up to
    // 31 are accepted for any month and carried over: February 2010 has 28 days, so its 31st
    // becomes 3 March. Trailing letters are dropped, so "2010x" is 2010.
    const Row rows[] = {
        {"day empty", L"2010", L"3", L"", L"2005", L"06", L"15"},
        {"all empty", L"", L"", L"", L"2005", L"06", L"15"},
        {"not a number", L"abc", L"3", L"7", L"2005", L"06", L"15"},
        {"month 13", L"2010", L"13", L"7", L"2005", L"06", L"15"},
        {"year before 1900", L"1899", L"3", L"7", L"2005", L"06", L"15"},
        {"day 32", L"2010", L"3", L"32", L"2005", L"06", L"15"},
        {"day past the month rolls over", L"2010", L"2", L"31", L"2010", L"03", L"03"},
        {"leading digits", L"2010x", L" 4", L"1st", L"2010", L"04", L"01"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FilePropRecord record = Document("dated.pdf");
        // Has to follow Document, which writes the file and so gives it the present time.
        SetFileDate(m_profile.LinuxPath("Docs/dated.pdf"), 2005, 6, 15);
        record.strYear = row.year;
        record.strMonth = row.month;
        record.strDay = row.day;
        // OK without touching anything still writes the date shown.
        EXPECT_EQ(Show(record, {}), 1);
        EXPECT_EQ(record.strYear, CString(row.wantYear));
        EXPECT_EQ(record.strMonth, CString(row.wantMonth));
        EXPECT_EQ(record.strDay, CString(row.wantDay));
    }
}

TEST_F(PageFileInfoTest, CancelLeavesRecordAndFileAlone) {
    FilePropRecord record = Document("c.pdf");
    record.strMemo = L"memo";
    // With an empty day the page shows the file's own date, so a write-back on Cancel would show
    // up in this field as well as in the memo.
    record.strDay = L"";
    EXPECT_EQ(Show(record,
                   {[](WindowOperator& op) { op.Type(kMemo, L"other"); },
                    [](WindowOperator& op) { op.Click(kReadOnly); }},
                   IDCANCEL),
              0);
    EXPECT_EQ(record.strMemo, CString(L"memo"));
    EXPECT_EQ(record.strDay, CString(L""));
    EXPECT_FALSE(IsReadOnly(m_profile.LinuxPath("Docs/c.pdf")));
    EXPECT_TRUE(m_main.received.empty());
}

TEST_F(PageFileInfoTest, LocalPathIsFolderAndNameGlued) {
    // The read-only box shows which file the page looked at.
    m_profile.WriteFile("Docs/a.tif", "in the folder");
    m_profile.WriteFile("Docsa.tif", "glued");
    ASSERT_EQ(chmod(m_profile.LinuxPath("Docsa.tif").c_str(), 0444), 0);
    struct Row {
        const wchar_t* folder;
        bool checked;
    };
    for (const Row& row : {Row{L"C:\\Docs\\", false}, Row{L"C:\\Docs", true}}) {
        SCOPED_TRACE(win32::Narrow(row.folder));
        FilePropRecord record;
        record.nKind = kKindDocument;
        record.strFolder = row.folder;
        record.strName = L"a.tif";
        Show(record, {[&](WindowOperator& op) { EXPECT_EQ(op.IsChecked(kReadOnly), row.checked); }},
             IDCANCEL);
    }
}

TEST_F(PageFileInfoTest, WithoutCategoriesTheRowsMoveUpAndTheMemoGrows) {
    FilePropRecord record = Document("d.pdf");
    std::map<int, RECT> with;
    std::map<int, RECT> without;
    // The outer call takes a map and returns the step that fills it, so one reader serves both
    // sheets. The step holds a pointer, so the map has to outlive the Show it is passed to.
    const auto read = [](std::map<int, RECT>* rects) {
        return [rects](WindowOperator& op) {
            for (int id : {kTitleLabel, kTitle, kAuthorLabel, kAuthor, kAuthorGlossary,
                           kKeywordsLabel, kKeywords, kKeywordsGlossary, kMemoLabel, kMemo,
                           kReadOnly, kCategoryLabel, kCategory}) {
                (*rects)[id] = op.Control(id)->rect;
            }
        };
    };
    Show(record, {read(&with)}, IDCANCEL);
    // The first sheet ran without this setting and had the category row, so the row is there
    // unless the host turns it off. The value takes effect for the next sheet opened.
    m_profile.SetHostValue(L"Host", L"SupportCategory", L"0");
    Show(record,
         {read(&without),
          [](WindowOperator& op) {
              EXPECT_FALSE(op.IsVisible(kCategoryLabel));
              EXPECT_FALSE(op.IsVisible(kCategory));
          }},
         IDCANCEL);
    // The product comes first: 288 / 8 is 36 pixels, while 12 / 8 on its own would be cut to 1 in
    // whole numbers.
    const int shift = 24 * 12 / 8;  // 24 dialog units between the category and author labels
    for (int id : {kAuthorLabel, kAuthor, kAuthorGlossary, kKeywordsLabel, kKeywords,
                   kKeywordsGlossary, kMemoLabel}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(without[id].top, with[id].top - shift);
        EXPECT_EQ(without[id].bottom, with[id].bottom - shift);
        EXPECT_EQ(without[id].left, with[id].left);
        EXPECT_EQ(without[id].right, with[id].right);
    }
    // The top moves with the rows above and the bottom stays, so the memo gains the 36 pixels that
    // the category row gave up.
    EXPECT_EQ(without[kMemo].top, with[kMemo].top - shift);
    EXPECT_EQ(without[kMemo].bottom, with[kMemo].bottom);
    for (int id : {kTitleLabel, kTitle, kReadOnly}) {
        EXPECT_EQ(without[id].top, with[id].top);
    }
}

TEST_F(PageFileInfoTest, ReadOnlyBoxChangesTheAttributeOnOkAndTellsTheHost) {
    struct Row {
        const char* name;
        bool readOnlyBefore;
        int clicks;
        int close;
        bool readOnlyAfter;
        std::vector<std::pair<UINT, WPARAM>> received;
    };
    // The host is told once for each real change, with 1 when the file becomes read-only and 0
    // when it becomes writable. Two clicks end where they began and send nothing, as does Cancel.
    const Row rows[] = {
        {"uncheck a read-only file", true, 1, IDOK, false, {{6029, 0}}},
        {"check a writable file", false, 1, IDOK, true, {{6029, 1}}},
        {"check and uncheck again", false, 2, IDOK, false, {}},
        {"check, then cancel", false, 1, IDCANCEL, false, {}},
        {"leave a read-only file", true, 0, IDOK, true, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The window serves all rows, so messages of the row before would otherwise be compared
        // again.
        m_main.received.clear();
        FilePropRecord record = Document("r.pdf");
        const std::string path = m_profile.LinuxPath("Docs/r.pdf");
        ASSERT_EQ(chmod(path.c_str(), row.readOnlyBefore ? 0444 : 0644), 0);
        std::vector<CStepAgent::Step> steps = {[&](WindowOperator& op) {
            EXPECT_EQ(op.IsChecked(kReadOnly), row.readOnlyBefore);
            EXPECT_TRUE(op.IsEnabled(kReadOnly));
        }};
        // The clicks are queued behind the check of the starting state, which has to see the box
        // as the file left it.
        for (int i = 0; i < row.clicks; ++i) {
            steps.push_back([](WindowOperator& op) { op.Click(kReadOnly); });
        }
        Show(record, steps, row.close);
        EXPECT_EQ(IsReadOnly(path), row.readOnlyAfter);
        EXPECT_EQ(m_main.received, row.received);
    }
}

TEST_F(PageFileInfoTest, FolderTheHostCannotWriteDisablesEditing) {
    FilePropRecord record = Document("w.pdf");
    const std::string folder = m_profile.LinuxPath("Docs");
    // Takes the write permission from the folder and leaves the file's own mode alone, so it is
    // the folder that disables the controls.
    ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
    Show(record, {[](WindowOperator& op) {
             for (int id :
                  {kReadOnly, kAuthorGlossary, kKeywordsGlossary, kAdd, kRecord, kPlay, kDelete}) {
                 SCOPED_TRACE(id);
                 EXPECT_FALSE(op.IsEnabled(id));
             }
             // The operator refuses a disabled control by throwing. Catching that inside the step
             // keeps the agent from counting it as a failure.
             EXPECT_THROW(op.Click(kReadOnly), OperatorError);
         }});
    // Files cannot be removed from a folder without write permission, so it is given back before
    // the fixture goes.
    chmod(folder.c_str(), 0755);
    EXPECT_FALSE(IsReadOnly(m_profile.LinuxPath("Docs/w.pdf")));
    EXPECT_TRUE(m_main.received.empty());
}

TEST_F(PageFileInfoTest, MemoIsReadOnlyUntilTheReadOnlyBoxIsClicked) {
    FilePropRecord record = Document("m.pdf");
    record.strMemo = L"kept";
    Show(record,
         {[](WindowOperator& op) {
              // Show passes FALSE for allowMemoEdit, which makes the memo refuse typing at first.
              // The click that follows ticks the box, as the file is writable, and opens the memo
              // for the next step.
              EXPECT_THROW(op.Type(kMemo, L"refused"), OperatorError);
              op.Click(kReadOnly);
          },
          [](WindowOperator& op) { op.Type(kMemo, L"edited"); }},
         IDOK, FALSE);
    EXPECT_EQ(record.strMemo, CString(L"edited"));

    // Read-only throughout, the memo is still written back.
    record.strMemo = L"as it was";
    // The OK above has made the file read-only, so this sheet opens with the box ticked. That
    // alone does not open the memo; it takes a click, and no step makes one.
    Show(record, {}, IDOK, FALSE);
    EXPECT_EQ(record.strMemo, CString(L"as it was"));
}

TEST_F(PageFileInfoTest, GlossaryButtonsEditAuthorsAndKeywords) {
    FilePropRecord record = Document("g.pdf");
    record.strAuthor = L"Ann";
    record.strKeywords = L"a";
    // A click that opens or closes a dialog ends its step, because a step works on the window that
    // is on top when it begins. The step after a glossary button therefore sees the dialog, and
    // the one after OK or Cancel sees the sheet again.
    Show(record, {
                     // Keywords, cancelled: nothing changes.
                     [](WindowOperator& op) { op.Click(kKeywordsGlossary); },
                     [](WindowOperator& op) {
                         // Both glossaries use the same control ids, so the title is what tells
                         // which of the two has opened.
                         EXPECT_EQ(WindowText(op.Window()), L"Add/Remove Keywords");
                         op.Type(kGlossaryName, L"zzz");
                     },
                     [](WindowOperator& op) { op.Click(kGlossaryAdd); },
                     [](WindowOperator& op) { op.Click(IDCANCEL); },
                     [](WindowOperator& op) { EXPECT_EQ(op.Text(kKeywords), L"a"); },
                     // Keywords, confirmed with a^b.
                     [](WindowOperator& op) { op.Click(kKeywordsGlossary); },
                     [](WindowOperator& op) { op.Type(kGlossaryName, L"b"); },
                     [](WindowOperator& op) { op.Click(kGlossaryAdd); },
                     [](WindowOperator& op) { op.Click(IDOK); },
                     [](WindowOperator& op) { EXPECT_EQ(op.Text(kKeywords), L"a^b"); },
                     // Authors.
                     [](WindowOperator& op) { op.Click(kAuthorGlossary); },
                     [](WindowOperator& op) {
                         EXPECT_EQ(WindowText(op.Window()), L"Add/Remove Authors");
                         // The caret separates names, so a single Add puts both behind Ann.
                         op.Type(kGlossaryName, L"Bob^Cy");
                     },
                     [](WindowOperator& op) { op.Click(kGlossaryAdd); },
                     [](WindowOperator& op) { op.Click(IDOK); },
                     [](WindowOperator& op) { EXPECT_EQ(op.Text(kAuthor), L"Ann^Bob^Cy"); },
                 });
    EXPECT_EQ(record.strKeywords, CString(L"a^b"));
    EXPECT_EQ(record.strAuthor, CString(L"Ann^Bob^Cy"));
}

TEST_F(PageFileInfoTest, ServerSoundKeepsTheReadOnlyBoxButNotTheGlossaries) {
    m_profile.WriteFile("QDProp/Server/srv/rec/s.wav", "RIFF");
    FilePropRecord record;
    // For a server folder, pictures and documents have no Information page but a sound does, so
    // this state of the buttons is reached with a sound.
    record.nKind = kKindSound;
    record.strFolder = L"srv/rec";
    record.strName = L"s.wav";
    Show(record,
         {[](WindowOperator& op) {
              EXPECT_FALSE(op.IsEnabled(kAuthorGlossary));
              EXPECT_FALSE(op.IsEnabled(kKeywordsGlossary));
              EXPECT_TRUE(op.IsEnabled(kReadOnly));
          },
          [](WindowOperator& op) { op.Click(kReadOnly); },
          // Any click on the box opens the glossaries again.
          [](WindowOperator& op) { EXPECT_TRUE(op.IsEnabled(kAuthorGlossary)); }},
         IDCANCEL);
}

}  // namespace
