// The keyboard's rules through the real widgets: Qt Test key events sent to the view's widget
// that has the focus (under Qt's offscreen platform) give what the same keys give through the
// window operator, and both give what the rules say: where the focus goes, what the dialog
// hears and how it ends, on a dialog made for the rules and on the library's own sheet. The
// view's focus follows the model's.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "app/qdprop/DocumentRecord.h"
#include "platform/afx/Clipboard.h"
#include "platform/afx/PropertySheet.h"
#include "platform/afx/StepAgent.h"
#include "platform/win32/DriveNamespace.h"
#include "qdprop/ControlIds.h"
#include "qdprop/ShowFileProp.h"
#include "support/KeyDialog.h"
#include "support/TestProfile.h"
#include "WidgetPresses.h"
#include "view/EditText.h"
#include "view/ViewInput.h"
#include "view/WindowMirror.h"

namespace {

using namespace keydialog;
using namespace keypresses;

// The key as the window operator takes it.
void PressOnModel(WindowOperator& op, const Press& press) {
    // Control ids are nonzero here, so clickOn 0 means that the press is text or a key.
    if (press.clickOn != 0) {
        // A click on an edit is given as the focus moving there; a control of another class gets a
        // real Click, so that ClickOn(IDOK) presses the button.
        if (op.Control(press.clickOn)->cls == WindowClass::Edit) {
            op.SetFocus(press.clickOn);
        } else {
            op.Click(press.clickOn);
        }
        return;
    }
    if (!press.text.isEmpty()) {
        for (QChar c : press.text) {  // one letter at a time, as a person types
            // The focused control is looked up anew for each letter. Typed("ab") in kName thus
            // makes two inserts and the dialog logs two changes, "a" and then "ab".
            op.Insert(GetDlgCtrlID(op.Focused()), std::wstring(1, c.unicode()));
        }
        return;
    }
    // Alt must be the only modifier; Alt+Shift with a letter goes on to the key table below. Qt's
    // letter keys are consecutive, so Key_M is 12 after Key_A and gives L'm'.
    if (press.modifiers == Qt::AltModifier && press.key >= Qt::Key_A && press.key <= Qt::Key_Z) {
        op.PressMnemonic(static_cast<wchar_t>(L'a' + (press.key - Qt::Key_A)));
        return;
    }
    // The view's own table names the model's key; the cases' expected outcomes check it.
    const QKeyEvent event(QEvent::KeyPress, press.key, press.modifiers);
    if (const std::optional<Key> key = view::ModelKey(event); key) {
        op.PressKey(*key);
        return;
    }
    // A key without a counterpart in the model fails the test instead of being dropped, since
    // otherwise the two ways would run different presses.
    ADD_FAILURE() << "the model has no key for " << press.key;
}

// The check comes before every press because any of them may end the dialog, as Return and Escape
// do; the presses left over are then passed over, as PressOnWidgets does with its own.
void PressAll(WindowOperator& op, const std::vector<Press>& presses) {
    for (const Press& press : presses) {
        if (!op.Window()->modalEnded) {
            PressOnModel(op, press);
        }
    }
}

// The presses on the keys' dialog, through the operator or on the widgets.
Outcome OnTheDialog(const std::vector<Press>& presses, bool widgets) {
    // Both ways fill the same Outcome, so one expected row serves for both.
    if (!widgets) {
        return PressOnOperator([&](WindowOperator& op) { PressAll(op, presses); });
    }
    Outcome out;
    // The result and the log are set inside the show function, while the dialog still exists; the
    // focus is what PressOnWidgets returns after that function is done.
    out.focus = PressOnWidgets(presses, [&] {
        Resources resources;
        CKeyDialog dialog;
        out.result = dialog.DoModal();
        out.log = dialog.log;
    });
    return out;
}

TEST(ViewKeyboardTest, KeysOnTheWidgetsAsOnTheModel) {
    ASSERT_NE(View(), nullptr);
    struct Case {
        const char* name;
        std::vector<Press> presses;
        // IDOK or IDCANCEL when a press ended the dialog; 0 when the presses left it open, in
        // which case PressOnWidgets closes it itself with EndDialog(top, 0).
        INT_PTR result;
        // The id of the control that has the focus after the last press, or that had it when the
        // dialog ended: Escape from the start leaves kName here.
        int focus;
        // What the dialog heard, in order and joined by "; ". The numbers are control ids: 11 is
        // kName, 14 kReadOnly, 16 kMemo, 17 kNotes and 18 kList. An empty log means that the keys
        // moved the focus and nothing more.
        std::string log;
    };
    // The focus starts on kName in every case, and the counts of Tabs rest on the dialog's tab
    // order. Seven Tabs come back to kName, so the Shift+Tab after them lands on IDCANCEL, the
    // last stop. Three Shift+Tabs from kName reach kList, where nothing is selected yet: Down
    // selects item 0 and End the last one, item 2. A control added to the dialog shifts these
    // counts.
    const Case cases[] = {
        {"Tab skips the hidden and the disabled button", {K(Qt::Key_Tab)}, 0, kReadOnly, ""},
        {"Tab wraps round to the first, Shift+Tab back to the last",
         {K(Qt::Key_Tab), K(Qt::Key_Tab), K(Qt::Key_Tab), K(Qt::Key_Tab), K(Qt::Key_Tab),
          K(Qt::Key_Tab), K(Qt::Key_Tab), K(Qt::Key_Tab, Qt::ShiftModifier)},
         0, IDCANCEL, ""},
        {"Escape cancels", {K(Qt::Key_Escape)}, IDCANCEL, kName, "click 2"},
        {"Space ticks the focused check box", {K(Qt::Key_Tab), K(Qt::Key_Space)}, 0, kReadOnly,
         "click 14 on"},
        {"Alt+letter of a label focuses the field after it", {Alt('m')}, 0, kMemo, ""},
        {"Alt+letter of a check box clicks it", {Alt('r')}, 0, kReadOnly, "click 14 on"},
        {"Alt+letter of a hidden or disabled button does nothing", {Alt('h'), Alt('d')}, 0, kName,
         ""},
        {"Enter in a single-line edit presses the default button",
         {Typed("ab"), K(Qt::Key_Return)}, IDOK, kName,
         "change 11 \"a\"; change 11 \"ab\"; click 1"},
        {"Enter in the memo makes a line break",
         {Alt('m'), Typed("a"), K(Qt::Key_Return), Typed("b")}, 0, kMemo,
         "change 16 \"a\"; change 16 \"a\\r\\n\"; change 16 \"a\\r\\nb\""},
        {"Enter in a multi-line edit without ES_WANTRETURN presses the default button",
         {K(Qt::Key_Tab), K(Qt::Key_Tab), K(Qt::Key_Tab), K(Qt::Key_Return)}, IDOK, kNotes,
         "click 1"},
        {"Ctrl+Enter makes a line break in any multi-line edit",
         {K(Qt::Key_Tab), K(Qt::Key_Tab), K(Qt::Key_Tab), K(Qt::Key_Return, Qt::ControlModifier)},
         0, kNotes, "change 17 \"\\r\\n\""},
        {"Ctrl+Enter in a single-line edit is Enter", {K(Qt::Key_Return, Qt::ControlModifier)},
         IDOK, kName, "click 1"},
        {"Down and End in a list select as a person does",
         {K(Qt::Key_Tab, Qt::ShiftModifier), K(Qt::Key_Tab, Qt::ShiftModifier),
          K(Qt::Key_Tab, Qt::ShiftModifier), K(Qt::Key_Down), K(Qt::Key_End)},
         0, kList, "select 18 0; select 18 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each way gets a dialog of its own, so nothing typed or ticked in the first run is there
        // in the second.
        for (const bool widgets : {false, true}) {
            SCOPED_TRACE(widgets ? "on the widgets" : "through the operator");
            const Outcome out = OnTheDialog(c.presses, widgets);
            EXPECT_EQ(out.result, c.result);
            EXPECT_EQ(out.focus, c.focus);
            EXPECT_EQ(out.log, c.log);
        }
    }
}

// Each edit key on the model and as a Qt key event on the edit's widget: the same text, anchor
// and caret after every key, and the same clipboard. The edit starts with its text typed and a
// selection from the anchor to the caret; a read-only one is made so after.
TEST(ViewKeyboardTest, EditKeysOnTheWidgetsAsOnTheModel) {
    ASSERT_NE(View(), nullptr);
    const auto ctrl = [](Qt::Key key) { return K(key, Qt::ControlModifier); };
    const auto shift = [](Qt::Key key) { return K(key, Qt::ShiftModifier); };
    struct Case {
        const char* name;
        int edit;
        const wchar_t* text;
        // Offsets into the model's text, where a line break counts as two characters: in "a\r\nb"
        // the end is 4 and the place after the break is 3. The caret is the end that moves; the
        // two are equal when nothing is selected.
        int anchor, caret;
        bool readOnly;
        const wchar_t* clipboard;  // before the keys
        std::vector<Press> presses;
        // A line break is written as "|" here, yet the offsets still count it as two.
        std::string states;  // "TEXT anchor,caret" after each key, joined by "; "
        const wchar_t* clipboardAfter;
    };
    // Some rows worked out: from 4 in "a\r\nb", Left goes to 3 and then to 1, never to 2 between
    // \r and \n. The words of "one two  three" start at 0, 4 and 9, which are the stops of
    // Ctrl+Right and Ctrl+Left. Copying 0 to 3 of "a\r\nb" takes "a\r\n", three characters, so
    // pasting them at the end, 4, leaves the caret at 7.
    const Case cases[] = {
        {"Left and Right step over a line break as one", kMemo, L"a\r\nb", 4, 4, false, L"",
         {K(Qt::Key_Left), K(Qt::Key_Left), K(Qt::Key_Right)},
         "a|b 3,3; a|b 1,1; a|b 3,3", L""},
        {"Left and Right end a selection at its start and end", kName, L"abcd", 1, 3, false, L"",
         {K(Qt::Key_Left), shift(Qt::Key_Right), shift(Qt::Key_Right), K(Qt::Key_Right)},
         "abcd 1,1; abcd 1,2; abcd 1,3; abcd 3,3", L""},
        {"Shift+Left selects back from the caret, Shift+Right takes it back", kName, L"abcd", 4,
         4, false, L"", {shift(Qt::Key_Left), shift(Qt::Key_Left), shift(Qt::Key_Right)},
         "abcd 4,3; abcd 4,2; abcd 4,3", L""},
        {"Shift+Home and Shift+End select to the ends of the caret's line", kMemo,
         L"ab\r\ncd", 5, 5, false, L"", {shift(Qt::Key_Home), shift(Qt::Key_End)},
         "ab|cd 5,4; ab|cd 5,6", L""},
        {"Ctrl+Left and Ctrl+Right go by words", kName, L"one two  three", 0, 0, false, L"",
         {ctrl(Qt::Key_Right), ctrl(Qt::Key_Right), ctrl(Qt::Key_Left), ctrl(Qt::Key_Left)},
         "one two  three 4,4; one two  three 9,9; one two  three 4,4; one two  three 0,0", L""},
        {"Backspace takes the line break before the caret whole", kMemo, L"a\r\nb", 3, 3, false,
         L"", {K(Qt::Key_Backspace), K(Qt::Key_Backspace), K(Qt::Key_Backspace)},
         "ab 1,1; b 0,0; b 0,0", L""},
        {"Delete takes the selection, then the character after the caret", kName, L"abcd", 1, 3,
         false, L"", {K(Qt::Key_Delete), K(Qt::Key_Delete), K(Qt::Key_Delete)},
         "ad 1,1; a 1,1; a 1,1", L""},
        {"Ctrl+A, Ctrl+X and Ctrl+V twice", kName, L"abc", 1, 1, false, L"",
         {ctrl(Qt::Key_A), ctrl(Qt::Key_X), ctrl(Qt::Key_V), ctrl(Qt::Key_V)},
         "abc 0,3;  0,0; abc 3,3; abcabc 6,6", L"abc"},
        {"Ctrl+C copies the selection and pastes over another", kMemo, L"a\r\nb", 0, 3, false,
         L"", {ctrl(Qt::Key_C), K(Qt::Key_End), ctrl(Qt::Key_V)},
         "a|b 0,3; a|b 4,4; a|ba| 7,7", L"a\r\n"},
        {"a single-line edit pastes the clipboard's first line", kName, L"", 0, 0, false,
         L"one\r\ntwo", {ctrl(Qt::Key_V)}, "one 3,3", L"one\r\ntwo"},
        {"a read-only edit moves, selects and copies, and changes nothing", kName, L"abc", 3, 3,
         true, L"x",
         {shift(Qt::Key_Left), ctrl(Qt::Key_C), K(Qt::Key_Backspace), K(Qt::Key_Delete),
          ctrl(Qt::Key_X), ctrl(Qt::Key_V), K(Qt::Key_Left)},
         "abc 3,2; abc 3,2; abc 3,2; abc 3,2; abc 3,2; abc 3,2; abc 2,2", L"c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto before = [&c](WindowOperator& op) {
            // The clipboard is one for the whole process, so each run sets its start; what an
            // earlier run copied would otherwise be pasted here.
            Clipboard::Instance().SetText(c.clipboard);
            op.Type(c.edit, c.text);
            op.SetSelection(c.edit, c.anchor, c.caret);
            if (c.readOnly) {
                SendMessageW(op.Control(c.edit), EM_SETREADONLY, TRUE, 0);
            }
        };
        for (const bool widgets : {false, true}) {
            SCOPED_TRACE(widgets ? "on the widgets" : "through the operator");
            std::string states;
            const auto after = [&c, &states](WindowOperator& op) {
                HWND edit = op.Control(c.edit);
                // A copy, so that writing the breaks as "|" leaves the model's own text as it is.
                std::wstring text = edit->text;
                for (size_t at = text.find(L"\r\n"); at != std::wstring::npos;
                     at = text.find(L"\r\n", at)) {
                    text.replace(at, 2, L"|");
                }
                // An empty text still gets its space before the offsets, which is why the state
                // after Ctrl+X reads " 0,0" and two spaces follow the semicolon in the expected
                // string.
                states += (states.empty() ? "" : "; ") + win32::Narrow(text) + " " +
                          std::to_string(edit->anchor) + "," + std::to_string(edit->caret);
            };
            // On screen the widget shows the model's anchor and caret.
            const auto shown = [&after](WindowOperator& op) {
                after(op);
                HWND edit = op.Focused();
                QWidget* widget = view::WindowMirror::Instance().WidgetOf(edit);
                // Both stay -1 if the focused widget is neither of the two edit classes below.
                int anchor = -1;
                int caret = -1;
                if (auto* line = qobject_cast<QLineEdit*>(widget); line != nullptr) {
                    caret = line->cursorPosition();
                    // The anchor is worked out as the end of the selection that is not the caret.
                    // After Shift+Left from 4 in "abcd" the caret is 3 and the selection runs from
                    // 3 to 4, so the anchor is 4. Without a selection Qt gives -1 as its start,
                    // hence the caret is taken.
                    anchor = line->hasSelectedText() ? (line->selectionStart() == caret
                                                            ? line->selectionEnd()
                                                            : line->selectionStart())
                                                     : caret;
                } else if (auto* text = qobject_cast<QPlainTextEdit*>(widget); text != nullptr) {
                    anchor = text->textCursor().anchor();
                    caret = text->textCursor().position();
                }
                // Qt counts a line break as one character and the model counts two, so the model's
                // offset is converted before it is compared: 4 in "a\r\nb" is 3 on the widget.
                EXPECT_EQ(anchor, view::ShownIndex(edit->text, edit->anchor));
                EXPECT_EQ(caret, view::ShownIndex(edit->text, edit->caret));
            };
            if (widgets) {
                PressOnWidgets(c.presses, [] {
                    Resources resources;
                    CKeyDialog dialog;
                    dialog.DoModal();
                }, before, shown);
            } else {
                PressOnOperator([&](WindowOperator& op) {
                    before(op);
                    // The presses are made one by one here, not through PressAll, because the
                    // state has to be taken after each of them.
                    for (const Press& press : c.presses) {
                        PressOnModel(op, press);
                        after(op);
                    }
                });
            }
            // The same expected string is held against both ways; the widgets' run has also
            // compared the screen with the model after each key.
            EXPECT_EQ(states, c.states);
            EXPECT_EQ(Clipboard::Instance().Text(), c.clipboardAfter);
        }
    }
}

// Alt+Down opens a combo box's list, on screen Qt's list of the combo; Escape closes it and
// leaves the sheet open, the next Escape cancels the sheet.
TEST(ViewKeyboardTest, AltDownOpensTheComboBoxsList) {
    using qdprop::ids::content::IDC_UNIT;
    ASSERT_NE(View(), nullptr);
    const std::vector<Press> presses = {K(Qt::Key_Down, Qt::AltModifier), K(Qt::Key_Escape),
                                        K(Qt::Key_Escape)};
    for (const bool widgets : {false, true}) {
        SCOPED_TRACE(widgets ? "on the widgets" : "through the operator");
        TestProfile profile;
        FilePropRecord record;
        std::string error;
        ASSERT_TRUE(FillDocumentRecord(L"C:\\Docs\\sample.jpg", record, &error)) << error;
        std::string states;
        // The combo box is on page 1, counted from 0, so that page is shown before the focus is
        // set.
        const auto before = [](WindowOperator& op) {
            op.ShowPage(1);
            op.SetFocus(IDC_UNIT);
        };
        const auto after = [&states, widgets](WindowOperator& op) {
            HWND combo = op.Control(IDC_UNIT);
            states += combo->dropped ? "open" : "closed";
            if (widgets) {
                auto* shown = qobject_cast<QComboBox*>(view::WindowMirror::Instance().WidgetOf(combo));
                // The list on screen must be open exactly when the model says so; a widget that is
                // no QComboBox counts as closed.
                EXPECT_EQ(shown != nullptr && shown->view()->isVisible(), combo->dropped);
            }
            states += "; ";
        };
        // Neither way of closing the sheet is expected to give -1, so a value left unset shows up
        // in the check below.
        int result = -1;
        const auto show = [&] { result = ShowFileProp(nullptr, &record, TRUE); };
        if (widgets) {
            PressOnWidgets(presses, show, before, after);
        } else {
            CStepAgent agent;
            agent.Then([&](WindowOperator& op) {
                before(op);
                for (const Press& press : presses) {
                    PressOnModel(op, press);
                    // The last Escape ends the sheet, so no state is taken after it, just as
                    // PressOnWidgets skips its after function then.
                    if (op.Window()->modalEnded) {
                        break;
                    }
                    after(op);
                }
            });
            // The agent has to be in place before show(), which returns only when the sheet has
            // closed; it is declared first so that it outlives the scope that installs it.
            ScopedAgent scoped(&agent);
            show();
            EXPECT_FALSE(agent.HasFailed()) << agent.Failure();
        }
        // Three presses give two states: Alt+Down opens the list, the first Escape closes it with
        // the sheet still open, and the second Escape ends the sheet. A third state would mean
        // that the sheet had stayed open.
        EXPECT_EQ(states, "open; closed; ");
        EXPECT_EQ(result, 0);
    }
}

// The library's own sheet: Enter in its memo box makes a line break, in a single-line edit it
// presses OK; what the record gets back is the same on the widgets as through the operator.
TEST(ViewKeyboardTest, EnterInTheSheetsMemoBoxAndInASingleLineEdit) {
    using qdprop::ids::info::IDC_MEMO;
    ASSERT_NE(View(), nullptr);
    struct Case {
        const char* name;
        std::vector<Press> presses;
        int result;
        // The record's memo once the sheet has closed. After Escape it is still empty although "a"
        // was typed, because a cancelled sheet writes nothing back.
        const wchar_t* memo;
    };
    // The second case clicks nothing first: its Enter goes to the edit that has the focus when the
    // sheet opens.
    const Case cases[] = {
        {"Enter in the memo box, then OK",
         {ClickOn(IDC_MEMO), Typed("a"), K(Qt::Key_Return), Typed("b"), ClickOn(IDOK)},
         1,
         L"a\r\nb"},
        {"Enter in the title, a single-line edit, presses OK", {K(Qt::Key_Return)}, 1, L""},
        {"Escape in the memo box cancels", {ClickOn(IDC_MEMO), Typed("a"), K(Qt::Key_Escape)}, 0,
         L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool widgets : {false, true}) {
            SCOPED_TRACE(widgets ? "on the widgets" : "through the operator");
            TestProfile profile;
            // Filled anew for each way, since OK writes into the record and the second run would
            // otherwise start with the first one's memo.
            FilePropRecord record;
            std::string error;
            ASSERT_TRUE(FillDocumentRecord(L"C:\\Docs\\sample.jpg", record, &error)) << error;
            int result = -1;
            const auto show = [&] { result = ShowFileProp(nullptr, &record, TRUE); };
            if (widgets) {
                PressOnWidgets(c.presses, show);
            } else {
                CStepAgent agent;
                agent.Then([&](WindowOperator& op) { PressAll(op, c.presses); });
                ScopedAgent scoped(&agent);
                show();
                EXPECT_FALSE(agent.HasFailed()) << agent.Failure();
            }
            EXPECT_EQ(result, c.result);
            EXPECT_EQ(record.strMemo.Str(), c.memo);
        }
    }
}

}  // namespace

namespace {

// The library's sheet: the page keys on the widgets show the pages the model's keys show.
TEST(ViewKeyboardTest, PageKeysOnTheSheetsWidgets) {
    ASSERT_NE(View(), nullptr);
    TestProfile profile;
    FilePropRecord record;
    std::string error;
    ASSERT_TRUE(FillDocumentRecord(L"C:\\Docs\\sample.jpg", record, &error)) << error;
    std::vector<int> pages;
    // Shift+Tab is Key_Backtab in Qt, so going back a page is Ctrl+Shift with that key and not
    // with Key_Tab.
    const std::vector<Press> presses = {K(Qt::Key_Tab, Qt::ControlModifier),
                                        K(Qt::Key_PageDown, Qt::ControlModifier),
                                        K(Qt::Key_PageDown, Qt::ControlModifier),
                                        K(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier),
                                        K(Qt::Key_PageUp, Qt::ControlModifier),
                                        K(Qt::Key_Escape)};
    // No preparation is passed, so the sheet starts on its first page. The page is read from the
    // model's tab control after each key that leaves the sheet open.
    PressOnWidgets(presses, [&] { ShowFileProp(nullptr, &record, TRUE); }, {},
                   [&](WindowOperator& op) {
                       pages.push_back(GetDlgItem(op.Window(), AFX_IDC_TAB_CONTROL)->curSel);
                   });
    // From page 0 the keys go to 1 and 2, wrap to 0, wrap back to 2 and return to 1. Escape ends
    // the sheet and adds no sixth entry.
    EXPECT_EQ(pages, (std::vector<int>{1, 2, 0, 2, 1}));
}

}  // namespace
