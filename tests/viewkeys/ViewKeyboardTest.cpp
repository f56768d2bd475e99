// The keyboard's rules through the real widgets: Qt Test key events sent to the view's widget
// that has the focus (under Qt's offscreen platform) give what the same keys give through the
// window operator, and both give what the rules say: where the focus goes, what the dialog
// hears and how it ends. The view's focus follows the model's.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/afx/StepAgent.h"
#include "support/KeyDialog.h"
#include "view/ViewAgent.h"
#include "view/ViewApi.h"
#include "view/WindowMirror.h"

namespace {

using namespace keydialog;

// One thing a person does on the keyboard: a key with its modifiers, or letters typed.
struct Press {
    Qt::Key key = Qt::Key_unknown;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    QString text;
};
Press K(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    return {key, modifiers, {}};
}
Press Alt(char letter) {
    return {static_cast<Qt::Key>(Qt::Key_A + (letter - 'a')), Qt::AltModifier, {}};
}
Press Typed(const char* text) { return {Qt::Key_unknown, Qt::NoModifier, QString(text)}; }

// The key as the window operator takes it.
void PressOnModel(WindowOperator& op, const Press& press) {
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

Outcome ThroughTheOperator(const std::vector<Press>& presses) {
    return PressOnOperator([&](WindowOperator& op) {
        for (const Press& press : presses) {
            if (!op.Window()->modalEnded) {
                PressOnModel(op, press);
            }
        }
    });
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

Outcome OnTheWidgets(const std::vector<Press>& presses) {
    Resources resources;
    CKeyDialog dialog;
    Outcome out;
    ScopedAgent scoped(View());
    // Runs inside the view's modal loop, once the dialog's window shows.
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
            if (!press.text.isEmpty()) {
                for (QChar c : press.text) {
                    QTest::keyClick(KeyboardTarget(window), c.toLatin1());
                }
            } else {
                QTest::keyClick(KeyboardTarget(window), press.key, press.modifiers);
            }
        }
        if (!top->modalEnded) {
            out.focus = GetDlgCtrlID(WindowOperator(top).Focused());
            // The widget that has the focus on screen is the model's focused control.
            EXPECT_EQ(view::WindowMirror::Instance().WindowOf(KeyboardTarget(window)),
                      WindowOperator(top).Focused());
            EndDialog(top, 0);
        } else {
            out.focus = GetDlgCtrlID(top->focus);
        }
        view::ViewAgent::Instance().EndFinishedLoops();
    });
    out.result = dialog.DoModal();
    out.log = dialog.log;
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
            const Outcome out = widgets ? OnTheWidgets(c.presses) : ThroughTheOperator(c.presses);
            EXPECT_EQ(out.result, c.result);
            EXPECT_EQ(out.focus, c.focus);
            EXPECT_EQ(out.log, c.log);
        }
    }
}

}  // namespace
