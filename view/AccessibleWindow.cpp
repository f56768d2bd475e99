#include "AccessibleWindow.h"

#include <QAccessibleWidget>
#include <QWidget>

#include "WindowMirror.h"
#include "platform/afx/Accessibility.h"
#include "platform/afx/Desktop.h"

namespace view {
namespace {

QAccessible::Role QtRole(AccessibleRole role) {
    switch (role) {
        case AccessibleRole::Dialog:
            return QAccessible::Dialog;
        case AccessibleRole::Alert:
            return QAccessible::AlertMessage;
        default:
            return QAccessible::Window;
    }
}

class AccessibleTopLevel : public QAccessibleWidget {
public:
    AccessibleTopLevel(QWidget* widget, HWND hwnd)
        : QAccessibleWidget(widget, QtRole(AccessibleRoleOf(hwnd))), m_hwnd(hwnd) {}

    QAccessible::Role role() const override {
        return IsWindow(m_hwnd) ? QtRole(AccessibleRoleOf(m_hwnd)) : QAccessibleWidget::role();
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.modal = IsWindow(m_hwnd) && CDesktop::Instance().IsModal(m_hwnd);
        return state;
    }
    QString text(QAccessible::Text kind) const override {
        if (!IsWindow(m_hwnd)) {
            return QAccessibleWidget::text(kind);
        }
        switch (kind) {
            case QAccessible::Name:
                return QString::fromStdWString(AccessibleName(m_hwnd));
            case QAccessible::Description:
                return QString::fromStdWString(AccessibleDescription(m_hwnd));
            default:
                return QAccessibleWidget::text(kind);
        }
    }

private:
    HWND m_hwnd;
};

QAccessibleInterface* TopLevelFactory(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr || !widget->isWindow()) {
        return nullptr;
    }
    const WindowMirror& mirror = WindowMirror::Instance();
    HWND hwnd = mirror.WindowOf(widget);
    if (hwnd == nullptr || hwnd->parent != nullptr || mirror.WidgetOf(hwnd) != widget) {
        return nullptr;
    }
    return new AccessibleTopLevel(widget, hwnd);
}

}  // namespace

void InstallAccessibleWindows() {
    static const bool installed = [] {
        QAccessible::installFactory(TopLevelFactory);
        return true;
    }();
    (void)installed;
}

}  // namespace view
