// The keys of a dialog, as a person presses them through the window operator: what the dialog
// hears, where the focus goes and how the dialog ends. Accessible names of its fields.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/afx/Accessibility.h"
#include "platform/afx/Dialog.h"
#include "platform/afx/ModuleState.h"
#include "platform/afx/PropertySheet.h"
#include "platform/afx/StepAgent.h"
#include "platform/afx/WindowDump.h"
#include "platform/win32/DriveNamespace.h"
#include "support/KeyDialog.h"

namespace {

using namespace keydialog;

void Repeat(WindowOperator& op, Key key, int times) {
    for (int i = 0; i < times; ++i) {
        op.PressKey(key);
    }
}

// Each row is compared exactly, so an extra click or change in the log fails it just as a lost one
// does.
TEST(KeyboardTest, KeysOfADialog) {
    struct Case {
        const char* name;
        std::function<void(WindowOperator&)> keys;
        INT_PTR result;
        // The control that has the focus at the end, also in rows that close the dialog: Escape
        // clicks Cancel, yet the focus is still expected on kName.
        int focus;
        // What the dialog heard, in order: the event, the control's id, then the new state, text
        // or index. In the expected texts 11 is kName, 14 kReadOnly, 16 kMemo, 17 kNotes and 18
        // kList; 1 and 2 are OK and Cancel.
        std::string log;
    };
    const Case cases[] = {
        {"the focus starts at the first tab stop", [](WindowOperator&) {}, 0, kName, ""},
        {"Tab skips the hidden and the disabled button",
         [](WindowOperator& op) { op.PressKey(Key::Tab); }, 0, kReadOnly, ""},
        {"Tab wraps round to the first, Shift+Tab back to the last",
         [](WindowOperator& op) {
             // Seven steps lead from kName back to kName, so the dialog has seven stops that can
             // take the focus. A control added to or taken from the tab order changes this count,
             // here and in the row that tabs round to retype a name.
             Repeat(op, Key::Tab, 7);
             EXPECT_EQ(GetDlgCtrlID(op.Focused()), kName);
             op.PressKey(Key::ShiftTab);
         },
         0, IDCANCEL, ""},
        {"Escape cancels", [](WindowOperator& op) { op.PressKey(Key::Escape); }, IDCANCEL, kName,
         "click 2"},
        {"Space ticks the focused check box",
         [](WindowOperator& op) {
             op.PressKey(Key::Tab);
             op.PressKey(Key::Space);
         },
         0, kReadOnly, "click 14 on"},
        {"Space clicks the focused push button",
         [](WindowOperator& op) {
             // One step back from the first stop lands on Cancel, so the space is a click there
             // and leaves the same log as Escape.
             op.PressKey(Key::ShiftTab);
             op.PressKey(Key::Space);
         },
         IDCANCEL, IDCANCEL, "click 2"},
        {"Alt+letter of a label focuses the field after it",
         [](WindowOperator& op) { op.PressMnemonic(L'm'); }, 0, kMemo, ""},
        {"Alt+letter of a check box clicks it", [](WindowOperator& op) { op.PressMnemonic(L'R'); },
         0, kReadOnly, "click 14 on"},
        {"Alt+letter of a hidden or disabled button does nothing",
         [](WindowOperator& op) {
             op.PressMnemonic(L'h');
             op.PressMnemonic(L'd');
             op.PressMnemonic(L'q');
         },
         0, kName, ""},
        {"Enter in a single-line edit presses the default button",
         [](WindowOperator& op) {
             op.Insert(kName, L"Ann");
             op.PressKey(Key::Enter);
         },
         IDOK, kName, "change 11 \"Ann\"; click 1"},
        {"Enter in the memo makes a line break",
         [](WindowOperator& op) {
             // The row does not set the focus itself: Insert moves it to the memo, which is why
             // the Enter after it lands there.
             op.Insert(kMemo, L"a");
             op.PressKey(Key::Enter);
             op.Insert(kMemo, L"b");
         },
         0, kMemo, "change 16 \"a\"; change 16 \"a\\r\\n\"; change 16 \"a\\r\\nb\""},
        {"Enter in a multi-line edit without ES_WANTRETURN presses the default button",
         [](WindowOperator& op) {
             op.SetFocus(kNotes);
             op.PressKey(Key::Enter);
         },
         IDOK, kNotes, "click 1"},
        {"Ctrl+Enter makes a line break in any multi-line edit",
         [](WindowOperator& op) {
             op.SetFocus(kNotes);
             op.PressKey(Key::CtrlEnter);
         },
         0, kNotes, "change 17 \"\\r\\n\""},
        {"Ctrl+Enter in a single-line edit is Enter",
         [](WindowOperator& op) { op.PressKey(Key::CtrlEnter); }, IDOK, kName, "click 1"},
        {"Down, End, Home and Up select as a person does, at the ends nothing changes",
         [](WindowOperator& op) {
             // Six presses, four entries. From no selection the two Downs select 0 and 1, the
             // first End selects 2, the last item, and the second changes nothing; Home returns to
             // 0, where Up has nowhere to go.
             op.SetFocus(kList);
             Repeat(op, Key::Down, 2);
             Repeat(op, Key::End, 2);
             Repeat(op, Key::Home, 1);
             Repeat(op, Key::Up, 1);
         },
         0, kList, "select 18 0; select 18 1; select 18 2; select 18 0"},
        {"an edit reached by Tab is selected whole; Insert types over it, Home and End move the "
         "caret",
         [](WindowOperator& op) {
             // The seven Tabs bring the focus round to the name and select all of it, so "new"
             // replaces "old" instead of being added to it. The last Space types a blank, as the
             // focus is in an edit and not on a button.
             op.Type(kName, L"old");
             Repeat(op, Key::Tab, 7);
             op.Insert(kName, L"new");
             op.PressKey(Key::Home);
             op.Insert(kName, L"a ");
             op.PressKey(Key::End);
             op.PressKey(Key::Space);
         },
         0, kName,
         "change 11 \"old\"; change 11 \"new\"; change 11 \"a new\"; change 11 \"a new \""},
        {"Up and Down in the memo move the caret a line, keeping its column",
         [](WindowOperator& op) {
             // The caret starts after "cde", in column 3. Up finds only two columns in "ab" and
             // stops at its end, giving "abX". Home and Down lead to column 0 of the second line,
             // giving "Ycde"; the last two Downs have no line below and leave the caret behind the
             // Y, giving "YZcde".
             op.Type(kMemo, L"ab\r\ncde");
             op.PressKey(Key::Up);
             op.Insert(kMemo, L"X");
             op.PressKey(Key::Home);
             op.PressKey(Key::Down);
             op.Insert(kMemo, L"Y");
             Repeat(op, Key::Down, 2);
             op.Insert(kMemo, L"Z");
         },
         0, kMemo,
         "change 16 \"ab\\r\\ncde\"; change 16 \"abX\\r\\ncde\"; change 16 \"abX\\r\\nYcde\"; "
         "change 16 \"abX\\r\\nYZcde\""},
        {"Insert at a selection; a single-line edit takes the first line",
         [](WindowOperator& op) {
             op.Type(kName, L"abcd");
             // The range runs from 1 up to but not including 3, so "bc" is replaced. Of the
             // inserted text only the X before the line break goes in, and the whole step counts
             // as one change.
             op.SetSelection(kName, 1, 3);
             op.Insert(kName, L"X\r\nY");
         },
         0, kName, "change 11 \"abcd\"; change 11 \"aXd\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome out = PressOnOperator(c.keys);
        EXPECT_EQ(out.result, c.result);
        EXPECT_EQ(out.focus, c.focus);
        EXPECT_EQ(out.log, c.log);
    }
}

TEST(KeyboardTest, TabOnASheetGoesThroughThePageThenTheSheetsButtons) {
    Resources resources;
    CPropertyPage page(IDD_PAGE);
    CPropertySheet sheet(1);
    sheet.AddPage(&page);
    std::vector<int> order;
    CStepAgent agent;
    // The step runs while DoModal below is still waiting, so it collects the order in a variable
    // that outlives it and closes the sheet itself.
    agent.Then([&](WindowOperator& op) {
        EXPECT_NE(DumpWindow(op.Window(), false).find("21 Edit \"\" @75,6,150,18 focus\n"),
                  std::string::npos)
            << DumpWindow(op.Window(), false);
        // The id is noted before each Tab, so six rounds give the five stops and then the first
        // one again, which shows the wrap.
        for (int i = 0; i < 6; ++i) {
            order.push_back(GetDlgCtrlID(op.Focused()));
            op.PressKey(Key::Tab);
        }
        op.PressKey(Key::Escape);
    });
    ScopedAgent scoped(&agent);
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_FALSE(agent.HasFailed()) << agent.Failure();
    // The page's first tab stop, its check box (not the disabled button), OK, Cancel (Apply is
    // disabled), the tabs, and round again.
    EXPECT_EQ(order, (std::vector<int>{21, 23, IDOK, IDCANCEL, AFX_IDC_TAB_CONTROL, 21}));
}

TEST(KeyboardTest, EscapeOnAMessageBox) {
    struct Case {
        UINT style;
        int answer;  // 0: Escape leaves the box open
    };
    // A box with only OK answers IDOK to Escape although it has no Cancel button; Yes and No alone
    // give Escape no answer.
    for (const Case& c : {Case{MB_OK, IDOK}, Case{MB_OKCANCEL, IDCANCEL},
                          Case{MB_YESNOCANCEL, IDCANCEL}, Case{MB_YESNO, 0}}) {
        SCOPED_TRACE(c.style);
        CStepAgent agent;
        agent.Then([](WindowOperator& op) {
            op.PressKey(Key::Escape);
            // When Escape did not close the box, the step has to, or MessageBox would go on
            // waiting. The 0 is no button's id, which tells this ending from an answer.
            if (!op.Window()->modalEnded) {
                EndDialog(op.Window(), 0);
            }
        });
        ScopedAgent scoped(&agent);
        EXPECT_EQ(CDesktop::Instance().MessageBox(L"Sure & certain?", L"Q", c.style), c.answer);
    }
}

TEST(KeyboardTest, FieldsAreNamedByTheLabelBeforeThem) {
    Resources resources;
    CKeyDialog dialog;
    CStepAgent agent;
    agent.Then([](WindowOperator& op) {
        EXPECT_EQ(AccessibleName(op.Control(kName)), L"Name:");
        EXPECT_EQ(AccessibleName(op.Control(kMemo)), L"Memo:");
        // The memo's label does not name the field after the memo; a check box is its caption.
        EXPECT_EQ(AccessibleName(op.Control(kNotes)), L"");
        EXPECT_EQ(AccessibleName(op.Control(kReadOnly)), L"Read only");
        op.Click(IDCANCEL);
    });
    ScopedAgent scoped(&agent);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

}  // namespace
