#include "ViewAgent.h"

#include <QGuiApplication>
#include <QTimer>
#include <QWidget>

#include "FileChooser.h"
#include "ViewInput.h"
#include "WindowMirror.h"
#include "platform/afx/WindowClasses.h"

namespace view {
namespace {

bool HasEnded(HWND window) { return !IsWindow(window) || window->modalEnded; }

}  // namespace

ViewAgent& ViewAgent::Instance() {
    static ViewAgent* agent = new ViewAgent;  // lives to the end of the process
    return *agent;
}

void ViewAgent::Operate(HWND window) {
    if (IsKind(window, WindowKind::FileDialog)) {
        OperateFileDialog(window);
        return;
    }
    QWidget* owner = m_running.empty() ? nullptr : WindowMirror::Instance().WidgetOf(m_running.back().window);
    QWidget* widget = WindowMirror::Instance().TopLevel(window);
    if (widget == nullptr) {
        return;
    }
    if (owner != nullptr && widget->parentWidget() != owner) {
        widget->setParent(owner, widget->windowFlags());  // stays on top of its owner
    }
    widget->move(window->rect.left, window->rect.top);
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
    QWidget* owner = m_running.empty() ? nullptr : WindowMirror::Instance().WidgetOf(m_running.back().window);
    while (!HasEnded(window)) {
        const std::string answer = ChooseFile(window, owner);
        Act([&answer](WindowOperator& op) { op.Choose(answer); });
    }
}

}  // namespace view
