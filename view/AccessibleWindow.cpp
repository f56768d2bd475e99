/*
 * Decides which accessible interface each widget gets and supplies the one for top-level windows.
 * Qt calls Factory() for an object; child widgets are passed on to the page, folder tree and
 * control code in turn, while a parentless model window gets an AccessibleTopLevel. That class
 * asks the model for role, name and modality on each call and falls back when the window is gone.
 */
#include "AccessibleWindow.h"

#include <QAccessibleWidget>
#include <QTreeView>
#include <QWidget>
#include <algorithm>
#include <vector>

#include "AccessibleControls.h"
#include "AccessibleFolderTree.h"
#include "AccessiblePages.h"
#include "FolderTreeWidget.h"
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
        case AccessibleRole::PageTab:
            return QAccessible::PageTab;
        // Any role without a case of its own is shown as a plain window.
        default:
            return QAccessible::Window;
    }
}

class AccessibleTopLevel : public QAccessibleWidget {
public:
    AccessibleTopLevel(QWidget* widget, HWND hwnd)
        : QAccessibleWidget(widget, QtRole(AccessibleRoleOf(hwnd))), m_hwnd(hwnd) {}

    QAccessible::Role role() const override {
        // Asked anew, because the role given to the base class was fixed at construction; that one
        // serves once the window no longer exists.
        return IsWindow(m_hwnd) ? QtRole(AccessibleRoleOf(m_hwnd)) : QAccessibleWidget::role();
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.modal = IsWindow(m_hwnd) && CDesktop::Instance().IsModal(m_hwnd);
        return state;
    }
    // A sheet's pages are inside its tabs, not among the sheet's own children.
    int childCount() const override { return static_cast<int>(Children().size()); }
    QAccessibleInterface* child(int index) const override {
        const std::vector<QAccessibleInterface*> children = Children();
        return index >= 0 && index < static_cast<int>(children.size()) ? children[static_cast<size_t>(index)]
                                                                      : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const std::vector<QAccessibleInterface*> children = Children();
        const auto at = std::find(children.begin(), children.end(), child);
        return at != children.end() ? static_cast<int>(at - children.begin()) : -1;
    }
    // A message box's text is its label's, read once, as a plain message box's is.
    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name && IsWindow(m_hwnd)) {
            return QString::fromStdWString(AccessibleName(m_hwnd));
        }
        return QAccessibleWidget::text(kind);
    }

private:
    // The one source for count, index and lookup, so the three agree. If Qt lists tabs, a page and
    // a button, the page is dropped: the count is 2 and the button has index 1, not 2.
    std::vector<QAccessibleInterface*> Children() const {
        std::vector<QAccessibleInterface*> children;
        for (int i = 0; i < QAccessibleWidget::childCount(); ++i) {
            QAccessibleInterface* child = QAccessibleWidget::child(i);
            if (child != nullptr && !IsPageWidget(child->object())) {
                children.push_back(child);
            }
        }
        return children;
    }

    HWND m_hwnd;
};

// The class name is ignored; the object alone decides. Null means this factory has nothing for the
// object and leaves it to Qt's other ways of finding an interface.
QAccessibleInterface* Factory(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr) {
        return nullptr;
    }
    if (!widget->isWindow()) {
        // The order matters: the first function that recognises the object wins, and
        // ControlInterface() gets only what the pages and the tree did not claim.
        if (QAccessibleInterface* iface = PageInterface(object)) {
            return iface;
        }
        if (HWND tree = TreeWindowOf(object)) {
            return FolderTreeInterface(static_cast<QTreeView*>(widget), tree);
        }
        return ControlInterface(object);
    }
    const WindowMirror& mirror = WindowMirror::Instance();
    HWND hwnd = mirror.WindowOf(widget);
    // Accepts only the widget that the mirror holds for a window without a parent, so a separate
    // Qt window belonging to some control is not taken for a dialog.
    if (hwnd == nullptr || hwnd->parent != nullptr || mirror.WidgetOf(hwnd) != widget) {
        return nullptr;
    }
    return new AccessibleTopLevel(widget, hwnd);
}

}  // namespace

void InstallAccessibleWindows() {
    // A local static is initialised on the first call only, which keeps the installation to one.
    static const bool installed = [] {
        QAccessible::installFactory(Factory);
        return true;
    }();
    (void)installed;
}

}  // namespace view
