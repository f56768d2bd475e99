#include "ViewAgent.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include "FileChooser.h"
#include "Placement.h"
#include "WindowMirror.h"
#include "platform/afx/WindowClasses.h"

namespace view {
namespace {

bool HasEnded(HWND window) { return !IsWindow(window) || window->modalEnded; }

}  // namespace

std::string WrongThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr || app->thread() == QThread::currentThread()) {
        return std::string();
    }
    return "called from a thread other than the one running the host's Qt application";
}

void Act(const std::function<void(WindowOperator&)>& action) {
    HWND top = CDesktop::Instance().Top();
    if (IsWindow(top) && !top->modalEnded) {
        try {
            WindowOperator op(top);
            action(op);
        } catch (const OperatorError&) {
            QApplication::beep();
        }
    }
    ViewAgent::Instance().EndFinishedLoops();
}

ViewAgent::ViewAgent() { WindowMirror::Instance().SetAct(Act); }

ViewAgent& ViewAgent::Instance() {
    static ViewAgent* agent = new ViewAgent;  // lives to the end of the process
    return *agent;
}

std::string ViewAgent::Refusal() const { return WrongThread(); }

void ViewAgent::SetHostOwner(QWidget* owner) { m_hostOwner = owner; }

QWidget* ViewAgent::Owner() const {
    if (m_running.empty()) {
        return m_hostOwner.data();
    }
    return WindowMirror::Instance().WidgetOf(m_running.back().window);
}

void ViewAgent::Operate(HWND window) {
    if (IsKind(window, WindowKind::FileDialog)) {
        OperateFileDialog(window);
        return;
    }
    QWidget* owner = Owner();
    QWidget* widget = WindowMirror::Instance().TopLevel(window);
    if (widget == nullptr) {
        return;
    }
    if (owner != nullptr && widget->parentWidget() != owner) {
        widget->setParent(owner, widget->windowFlags());  // stays on top of its owner
    }
    Place(widget, owner, window->templateName);
    widget->setWindowModality(Qt::ApplicationModal);
    widget->show();
    if (QGuiApplication::platformName() != "offscreen") {
        widget->raise();
        widget->activateWindow();
    }
    if (QWidget* focus = WindowMirror::Instance().WidgetOf(window->focus); focus != nullptr) {
        focus->setFocus(Qt::OtherFocusReason);
    }
    QEventLoop loop;
    // Every action of the person ends finished loops at once; the timer is the safety net for
    // a window that a library ends on its own.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [this] { EndFinishedLoops(); });
    poll.start(100);
    m_running.push_back({window, &loop});
    if (!HasEnded(window)) {
        loop.exec();
    }
    // The loop ended with the window open: the application quits (and every loop now returns
    // at once). The window ends as Cancel, as Escape ends it; one that Escape does not end is
    // ended by the desktop.
    if (!HasEnded(window)) {
        Act([](WindowOperator& op) { op.PressKey(Key::Escape); });
    }
    m_running.pop_back();
    if (IsWindow(window)) {
        widget->hide();
    }
}

void ViewAgent::EndFinishedLoops() {
    for (const Running& r : m_running) {
        if (HasEnded(r.window)) {
            r.loop->quit();
        }
    }
}

void ViewAgent::OperateFileDialog(HWND window) {
    QWidget* owner = Owner();
    while (!HasEnded(window)) {
        const std::string answer = ChooseFile(window, owner);
        Act([&answer](WindowOperator& op) { op.Choose(answer); });
    }
}

}  // namespace view
