// A tree window's widget (FolderTreeWidget.h) as a screen reader finds it: a tree whose
// children are the shown rows (then the editor of an item's text while it shows), numbered as
// QTreeView numbers them in the focus and selection events it sends itself (child 0 is its header,
// hidden here; shown row r is child r + 1), so those events name the right row. A row is made the
// first time a reader asks for it and kept while its item lives: a reader's row never turns invalid
// under it, and no key, selection or opening makes one anew; it goes when its item is deleted. A
// row is named by its item's text and tells the item's states (selected, focused, expandable,
// expanded, scrolled away). Press or set-focus on a row selects it through the model, as a click
// does; Toggle opens or folds it. The tree's own set-focus action moves the model's focus (through
// the focus guard), and the window the model says names the tree is its label.
#pragma once

#include "platform/afx/WindowModel.h"

class QAccessibleInterface;
class QTreeView;

namespace view {

// The interface of the widget of the tree window `tree`, which shows the window's items.
QAccessibleInterface* FolderTreeInterface(QTreeView* view, HWND tree);

// Tells a listening reader the current row as focused, once the tree has taken the focus:
// Qt tells the tree itself last, which would leave the reader on the tree and not on its row.
void AnnounceCurrentRow(QTreeView* view);

}  // namespace view
