/*
 * Adds to a widget's accessible relations those that the model knows through LabelOf(). One
 * function looks from a field to its label, the other from a label to its fields, and both add
 * through Add(), which skips windows without an interface.
 */
#include "AccessibleRelations.h"

#include <algorithm>

#include "WindowMirror.h"
#include "platform/afx/Accessibility.h"

namespace view {

namespace {

// Adds the window's interface in `relation` unless it is there already.
void Add(Relations& relations, HWND hwnd, QAccessible::Relation relation) {
    QAccessibleInterface* other = QAccessible::queryAccessibleInterface(WindowMirror::Instance().WidgetOf(hwnd));
    // The same interface may appear again under another relation; only a shared relation bit makes
    // it a duplicate.
    const bool known = std::any_of(relations.begin(), relations.end(), [&](const auto& r) {
        return r.first == other && (r.second & relation) != 0;
    });
    if (other != nullptr && !known) {
        relations.append({other, relation});
    }
}

}  // namespace

Relations WithModelLabel(Relations relations, HWND field, QAccessible::Relation match) {
    if ((match & QAccessible::Label) != 0 && IsWindow(field)) {
        Add(relations, LabelOf(field), QAccessible::Label);
    }
    return relations;
}

Relations WithFieldsNamed(Relations relations, HWND label, QAccessible::Relation match) {
    if ((match & QAccessible::Labelled) == 0 || !IsWindow(label) || label->parent == nullptr) {
        return relations;
    }
    // Only the label's siblings are searched, so a field under another parent is not found from
    // here.
    for (HWND field : label->parent->children) {
        if (LabelOf(field) == label) {
            Add(relations, field, QAccessible::Labelled);
        }
    }
    return relations;
}

}  // namespace view
