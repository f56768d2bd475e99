// The keyboard's rules through the real widgets: Qt Test key events sent to the view's widget
// that has the focus (under Qt's offscreen platform) give what the same keys give through the
// window operator, and both give what the rules say: where the focus goes, what the dialog
// hears and how it ends, on a dialog made for the rules and on the library's own sheet. The
// view's focus follows the model's.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/qdprop/DocumentRecord.h"
#include "platform/afx/StepAgent.h"
#include "qdprop/ControlIds.h"
#include "qdprop/ShowFileProp.h"
#include "support/KeyDialog.h"
#include "support/TestProfile.h"
#include "view/ViewAgent.h"
#include "view/ViewApi.h"
#include "view/WindowMirror.h"

namespace {

using namespace keydialog;

// One thing a person does: a key with its modifiers, letters typed, or a click on a control
// (into an edit: it takes the focus).
struct Press {
    Qt::Key key = Qt::Key_unknown;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    QString text;
    int clickOn = 0;
};
Press K(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    return {key, modifiers, {}};
}
Press Alt(char letter) {
    return {static_cast<Qt::Key>(Qt::Key_A + (letter - 'a')), Qt::AltModifier, {}};
}
Press Typed(const char* text) { return {Qt::Key_unknown, Qt::NoModifier, QString(text)}; }
Press ClickOn(int id) { return {Qt::Key_unknown, Qt::NoModifier, {}, id}; }

// The key as the window operator takes it.
void PressOnModel(WindowOperator& op, const Press& press) {
    if (press.clickOn != 0) {
        if (op.Control(press.clickOn)->cls == WindowClass::Edit) {
            op.SetFocus(press.clickOn);
        } else {
            op.Click(press.clickOn);
        }
        return;
    }
    if (!press.text.isEmpty()) {
        for (QChar c : press.text) {  // one letter at a time, as a person types
            op.Insert(GetDlgCtrlID(op.Focused()), std::wstring(1, c.unicode()));
        }
        return;
    }
    if (press.modifiers == Qt::AltModifier) {
        op.PressMnemonic(static_cast<wchar_t>(L'a' + (press.key - Qt::Key_A)));
        return;
    }
    const bool shift = (press.modifiers & Qt::ShiftModifier) != 0;
    const bool ctrl = (press.modifiers & Qt::ControlModifier) != 0;
    switch (press.key) {
        case Qt::Key_Tab:
            return op.PressKey(shift ? Key::ShiftTab : Key::Tab);
        case Qt::Key_Return:
            return op.PressKey(ctrl ? Key::CtrlEnter : Key::Enter);
        case Qt::Key_Escape:
            return op.PressKey(Key::Escape);
        case Qt::Key_Space:
            return op.PressKey(Key::Space);
        case Qt::Key_Down:
            return op.PressKey(Key::Down);
        case Qt::Key_End:
            return op.PressKey(Key::End);
        default:
            ADD_FAILURE() << "no such key in this table: " << press.key;
    }
}

void PressAll(WindowOperator& op, const std::vector<Press>& presses) {
    for (const Press& press : presses) {
        if (!op.Window()->modalEnded) {
            PressOnModel(op, press);
        }
    }
}

CAgent* View() {
    static CAgent* agent = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        const char* why = nullptr;
        CAgent* a = QDViewAgent(&why);
        EXPECT_NE(a, nullptr) << (why != nullptr ? why : "");
        return a;
    }();
    return agent;
}

// The widget the keyboard's events go to: the focus widget of the view's window on top.
QWidget* KeyboardTarget(QWidget* window) {
    QWidget* focus = window->focusWidget();
    return focus != nullptr ? focus : window;
}

// The widget a person's click on control `id` of the window on top reaches.
QWidget* ClickTarget(HWND top, int id) {
    QWidget* widget = view::WindowMirror::Instance().WidgetOf(WindowOperator(top).Control(id));
    auto* area = qobject_cast<QAbstractScrollArea*>(widget);
    return area != nullptr ? area->viewport() : widget;
}

// Runs `show` with the view as the agent; once the window shows, the presses are sent to its
// widgets as Qt Test's events. Returns the focused control's id at the end; a window the
// presses leave open is ended with 0.
int PressOnWidgets(const std::vector<Press>& presses, const std::function<void()>& show) {
    int focus = 0;
    ScopedAgent scoped(View());
    // Runs inside the view's modal loop, once the window shows.
    QTimer::singleShot(0, [&] {
        HWND top = CDesktop::Instance().Top();
        QWidget* window = QApplication::activeModalWidget();
        if (window == nullptr || top == nullptr) {
            ADD_FAILURE() << "the view shows no window";
            return;
        }
        for (const Press& press : presses) {
            if (top->modalEnded) {
                break;
            }
            if (press.clickOn != 0) {
                QWidget* target = ClickTarget(top, press.clickOn);
                QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->rect().center());
            } else if (!press.text.isEmpty()) {
                for (QChar c : press.text) {
                    QTest::keyClick(KeyboardTarget(window), c.toLatin1());
                }
            } else {
                QTest::keyClick(KeyboardTarget(window), press.key, press.modifiers);
            }
        }
        if (!top->modalEnded) {
            focus = GetDlgCtrlID(WindowOperator(top).Focused());
            // The widget that has the focus on screen is the model's focused control.
            EXPECT_EQ(view::WindowMirror::Instance().WindowOf(KeyboardTarget(window)),
                      WindowOperator(top).Focused());
            EndDialog(top, 0);
        } else {
            focus = GetDlgCtrlID(top->focus);
        }
        view::ViewAgent::Instance().EndFinishedLoops();
    });
    show();
    return focus;
}

// The presses on the keys' dialog, through the operator or on the widgets.
Outcome OnTheDialog(const std::vector<Press>& presses, bool widgets) {
    if (!widgets) {
        return PressOnOperator([&](WindowOperator& op) { PressAll(op, presses); });
    }
    Outcome out;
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
        INT_PTR result;
        int focus;
        std::string log;
    };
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
        for (const bool widgets : {false, true}) {
            SCOPED_TRACE(widgets ? "on the widgets" : "through the operator");
            const Outcome out = OnTheDialog(c.presses, widgets);
            EXPECT_EQ(out.result, c.result);
            EXPECT_EQ(out.focus, c.focus);
            EXPECT_EQ(out.log, c.log);
        }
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
        const wchar_t* memo;
    };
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
