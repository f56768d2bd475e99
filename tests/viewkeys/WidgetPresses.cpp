/*
 * Plays presses as Qt events on the widgets of a modal window and tells which control had the
 * focus at the end. PressOnWidgets installs the view's agent and queues its work on a timer before
 * it calls show, because show blocks until the window closes. The queued work prepares the window,
 * sends each press, lets the caller look after it, and closes the window if no press did.
 */
#include "WidgetPresses.h"

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <cstdlib>

#include "app/qdprop/DocumentRecord.h"
#include "platform/afx/StepAgent.h"
#include "qdprop/ShowFileProp.h"
#include "view/ViewAgent.h"
#include "view/ViewApi.h"
#include "view/WindowMirror.h"

namespace keypresses {
namespace {

// The widget the keyboard's events go to: the focus widget of the view's window on top.
QWidget* KeyboardTarget(QWidget* window) {
    // Null until a child of the window has taken the focus; the keys then go to the window itself.
    QWidget* focus = window->focusWidget();
    return focus != nullptr ? focus : window;
}

// The widget a person's click on control `id` of the window on top reaches.
QWidget* ClickTarget(HWND top, int id) {
    QWidget* widget = view::WindowMirror::Instance().WidgetOf(WindowOperator(top).Control(id));
    auto* area = qobject_cast<QAbstractScrollArea*>(widget);
    // A scroll area, such as a multi-line edit, takes its mouse events on its viewport, not on the
    // outer widget.
    return area != nullptr ? area->viewport() : widget;
}

}  // namespace

CAgent* View() {
    static CAgent* agent = [] {
        // Set before the view is made, since Qt reads it when the application starts; the 0 keeps
        // a platform already chosen in the environment.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        const char* why = nullptr;
        CAgent* a = QDViewAgent(&why);
        EXPECT_NE(a, nullptr) << (why != nullptr ? why : "");
        return a;
    }();
    return agent;
}

int PressOnWidgets(const std::vector<Press>& presses, const std::function<void()>& show,
                   const std::function<void(WindowOperator&)>& before,
                   const std::function<void(WindowOperator&)>& after) {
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
        if (before) {
            WindowOperator op(top);
            before(op);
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
                    // Looked up for each letter, as a key may move the focus.
                    QTest::keyClick(KeyboardTarget(window), c.toLatin1());
                }
            } else {
                QTest::keyClick(KeyboardTarget(window), press.key, press.modifiers);
            }
            if (after && !top->modalEnded) {
                WindowOperator op(top);
                after(op);
            }
        }
        if (!top->modalEnded) {
            focus = GetDlgCtrlID(WindowOperator(top).Focused());
            // The widget that has the focus on screen is the model's focused control.
            EXPECT_EQ(view::WindowMirror::Instance().WindowOf(KeyboardTarget(window)),
                      WindowOperator(top).Focused());
            // Without this show() would not return when the presses leave the window open.
            EndDialog(top, 0);
        } else {
            focus = GetDlgCtrlID(top->focus);
        }
        view::ViewAgent::Instance().EndFinishedLoops();
    });
    show();
    return focus;
}

void ShowSampleSheet() {
    FilePropRecord record;
    std::string error;
    ASSERT_TRUE(FillDocumentRecord(L"C:\\Docs\\sample.jpg", record, &error)) << error;
    ShowFileProp(nullptr, &record, TRUE);
}

}  // namespace keypresses
