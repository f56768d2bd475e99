// The widget of a tree window (TreeControl.h): a tree view over an item model that reads the
// window's own items, so nothing is copied and nothing rebuilt. Each item the model inserts,
// deletes or changes reaches the view as that one row's change, so the rows a screen reader
// holds stay the rows shown; selecting, opening and folding change no row. The view shows the
// model's selection as its current row (which a reader hears when the tree takes the focus)
// and its open items, and places the label editor (an edit window of the tree) over the item
// being edited.
// The rows of WidgetTable.cpp call these.
#pragma once

#include <QRect>
#include <QWidget>

#include "WidgetTable.h"

namespace view {

bool TakesTree(HWND hwnd);
QWidget* CreateTree(HWND hwnd, QWidget* parent, ActFunction act);
void SyncTree(HWND hwnd, QWidget* widget);
// A press on a row selects it, on its button or a double click opens or folds it.
bool MouseOnTree(HWND hwnd, QWidget* part, const MouseInput& input, ActFunction act);

// The tree window whose widget `object` is, or null. Known from the moment the widget has its
// model, before the mirror knows it: a listening reader has Qt ask for the widget's accessible
// interface while the widget is made (its model being set), and Qt keeps the answer.
HWND TreeWindowOf(const QObject* object);

// The edit window a tree makes to edit an item's text, and where it stands: over the item.
bool TakesTreeLabelEditor(HWND hwnd);
QRect TreeLabelEditorGeometry(HWND hwnd);

}  // namespace view
