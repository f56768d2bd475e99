/*
 * Answers for a part with no children, QObject or settable text, reaching its window and parent
 * through Owner(), which may be null.
 */
#include "AccessibleLeaf.h"

#include <QWidget>

namespace view {

QObject* AccessibleLeaf::object() const { return nullptr; }

QWindow* AccessibleLeaf::window() const {
    QWidget* owner = Owner();
    // A child widget usually has no native window of its own, so the top-level one's handle is
    // given.
    return owner != nullptr ? owner->window()->windowHandle() : nullptr;
}

QAccessibleInterface* AccessibleLeaf::parent() const {
    // Qt caches one interface per widget; FolderTree::indexOfChild compares this pointer with
    // itself.
    return QAccessible::queryAccessibleInterface(Owner());
}

QAccessibleInterface* AccessibleLeaf::childAt(int, int) const { return nullptr; }

QAccessibleInterface* AccessibleLeaf::child(int) const { return nullptr; }

int AccessibleLeaf::childCount() const { return 0; }

int AccessibleLeaf::indexOfChild(const QAccessibleInterface*) const { return -1; }

void AccessibleLeaf::setText(QAccessible::Text, const QString&) {}

}  // namespace view
