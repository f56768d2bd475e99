#include "FocusGuard.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "ViewAgent.h"
#include "WindowMirror.h"
#include "platform/afx/Desktop.h"
#include "platform/afx/Navigation.h"

namespace view {
namespace {

// The control whose widget is or holds `widget` inside its own window (a combo's list, a
// calendar are windows of their own and belong to no control here).
HWND ControlOf(const QWidget* widget) {
    const WindowMirror& mirror = WindowMirror::Instance();
    HWND hwnd = mirror.WindowOf(widget);
    if (hwnd == nullptr || hwnd->parent == nullptr) {
        return nullptr;
    }
    const QWidget* own = mirror.WidgetOf(hwnd);
    return own != nullptr && own->window() == widget->window() ? hwnd : nullptr;
}

// Reasons that mean someone asked for this widget: a screen reader's action, Qt's default for
// a program's call, and a click.
bool IsAsked(Qt::FocusReason reason) {
    return reason == Qt::OtherFocusReason || reason == Qt::MouseFocusReason;
}

class FocusGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::FocusIn) {
            return false;
        }
        auto* widget = qobject_cast<QWidget*>(watched);
        HWND control = widget != nullptr ? ControlOf(widget) : nullptr;
        if (control == nullptr || TopLevelOf(control)->focus == control) {
            return false;
        }
        // Settled once the focus change is over, never inside Qt's own handling of it.
        if (IsAsked(static_cast<QFocusEvent*>(event)->reason())) {
            m_asked = widget;
        }
        if (!m_pending) {
            m_pending = true;
            QTimer::singleShot(0, this, [this] { Settle(); });
        }
        return false;
    }

private:
    void Settle() {
        m_pending = false;
        QWidget* asked = m_asked;
        m_asked = nullptr;
        if (asked != nullptr && asked == QApplication::focusWidget()) {
            HWND control = ControlOf(asked);
            if (control != nullptr && TopLevelOf(control) == CDesktop::Instance().Top()) {
                const int id = control->id;
                Act([id](WindowOperator& op) { op.SetFocus(id); });
            }
        }
        Undo();
    }

    // Gives Qt's focus back to the model's focused control where Qt moved it elsewhere.
    static void Undo() {
        QWidget* focus = QApplication::focusWidget();
        HWND control = focus != nullptr ? ControlOf(focus) : nullptr;
        if (control == nullptr) {
            return;
        }
        HWND wanted = TopLevelOf(control)->focus;
        if (wanted == control) {
            return;
        }
        QWidget* widget = WindowMirror::Instance().WidgetOf(wanted);
        if (widget != nullptr && widget->isVisible() && widget->isEnabled()) {
            widget->setFocus(Qt::TabFocusReason);
        } else {
            focus->clearFocus();
        }
    }

    QPointer<QWidget> m_asked;
    bool m_pending = false;
};

}  // namespace

Qt::FocusPolicy FocusPolicyOf(HWND control) {
    return TakesFocus(control) ? Qt::TabFocus : Qt::NoFocus;
}

void InstallFocusGuard(QApplication* app) {
    static FocusGuard* guard = nullptr;
    if (guard == nullptr) {
        guard = new FocusGuard(app);
        app->installEventFilter(guard);
    }
}

}  // namespace view
