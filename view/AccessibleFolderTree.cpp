#include "AccessibleFolderTree.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <QTreeView>
#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

#include "AccessibleLeaf.h"
#include "AccessibleRelations.h"
#include "ViewAgent.h"
#include "WindowMirror.h"
#include "platform/afx/TreeControl.h"

namespace view {
namespace {

// The view's item model holds each row's item as its index's pointer.
HTREEITEM ItemOf(const QModelIndex& index) {
    return index.isValid() ? static_cast<HTREEITEM>(index.internalPointer()) : nullptr;
}

int Depth(HTREEITEM item) {
    int depth = 0;
    for (HTREEITEM at = item->parent; at != nullptr; at = at->parent) {
        ++depth;
    }
    return depth;
}

// Whether the item shows a button, without asking the tree's owner: asking would tell the
// item's children to the window and not to the view, whose button would then be wrong.
bool MayHaveChildren(HTREEITEM item) {
    return !item->kids.empty() || item->children != 0;
}

class FolderTree;
const FolderTree* TreeOf(QTreeView* view);

// What the tree's header and rows share: the tree they hang under.
class TreeChild : public AccessibleLeaf {
  public:
    explicit TreeChild(QTreeView* view) : m_view(view) {}

  protected:
    QWidget* Owner() const override { return m_view; }

    QPointer<QTreeView> m_view;
};

// The header QTreeView counts as its first child, hidden here: only there so that the rows'
// numbers are Qt's.
class TreeHeader : public TreeChild {
  public:
    using TreeChild::TreeChild;

    bool isValid() const override { return !m_view.isNull(); }
    QString text(QAccessible::Text) const override { return {}; }
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::ColumnHeader; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.invisible = true;
        state.invalid = !isValid();
        return state;
    }
};

// One item's row. Its item lives at least as long as it: the tree deletes the row first.
class TreeRow : public TreeChild, public QAccessibleActionInterface {
  public:
    TreeRow(QTreeView* view, HWND tree, HTREEITEM item)
        : TreeChild(view), m_tree(tree), m_item(item) {}

    HTREEITEM Item() const { return m_item; }

    bool isValid() const override {
        return !m_view.isNull() && IsWindow(m_tree) && IsTreeItem(m_tree, m_item);
    }
    QString text(QAccessible::Text kind) const override {
        return kind == QAccessible::Name && isValid() ? QString::fromStdWString(m_item->text)
                                                      : QString();
    }
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::TreeItem; }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    // Press and set-focus select the row, as a click does (which focuses the tree).
    QStringList actionNames() const override {
        QStringList names{pressAction(), setFocusAction()};
        if (isValid() && MayHaveChildren(m_item)) {
            names << toggleAction();
        }
        return names;
    }
    void doAction(const QString& action) override {
        if (!isValid() || !m_view->isEnabled()) {
            return;
        }
        const int id = m_tree->id;
        HTREEITEM item = m_item;
        if (action == toggleAction()) {
            Act([id, item](WindowOperator& op) { op.ToggleTreeItem(id, item); });
        } else if (action == pressAction() || action == setFocusAction()) {
            Act([id, item](WindowOperator& op) { op.SelectTreeItem(id, item); });
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

  private:
    HWND m_tree;
    HTREEITEM m_item;
};

class FolderTree : public QAccessibleWidget {
  public:
    FolderTree(QTreeView* view, HWND tree)
        : QAccessibleWidget(view, QAccessible::Tree), m_tree(tree) {
        // The shown rows are taken again after any change of which rows there are or which
        // are open; a selection, a key or a renamed item changes none of them.
        const auto stale = [this] { m_stale = true; };
        QAbstractItemModel* model = view->model();
        QObject::connect(model, &QAbstractItemModel::rowsInserted, &m_watch, stale);
        QObject::connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, &m_watch,
                         [this, model](const QModelIndex& parent, int first, int last) {
                             // The window deletes an item's children before the item.
                             for (int row = first; row <= last; ++row) {
                                 Forget(ItemOf(model->index(row, 0, parent)));
                             }
                             m_stale = true;
                         });
        QObject::connect(model, &QAbstractItemModel::rowsRemoved, &m_watch, stale);
        QObject::connect(model, &QAbstractItemModel::layoutChanged, &m_watch, stale);
        QObject::connect(model, &QAbstractItemModel::modelAboutToBeReset, &m_watch, [this] {
            ForgetAll();
            m_stale = true;
        });
        QObject::connect(view, &QTreeView::expanded, &m_watch, stale);
        QObject::connect(view, &QTreeView::collapsed, &m_watch, stale);
    }
    ~FolderTree() override {
        ForgetAll();
        if (m_header != 0) {
            QAccessible::deleteAccessibleInterface(m_header);
        }
    }

    // The header, the rows, then the tree's own windows that show (the editor of an item's
    // text, which stands over its row).
    int childCount() const override {
        Refresh();
        return static_cast<int>(1 + m_shown.size() + ShownWindows().size());
    }
    QAccessibleInterface* child(int index) const override {
        if (index == 0) {
            return Header();
        }
        Refresh();
        if (index < 0) {
            return nullptr;
        }
        if (const auto at = static_cast<size_t>(index); at <= m_shown.size()) {
            return RowOf(m_shown[at - 1]);
        }
        const std::vector<QAccessibleInterface*> windows = ShownWindows();
        const size_t at = static_cast<size_t>(index) - 1 - m_shown.size();
        return at < windows.size() ? windows[at] : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (child == nullptr) {
            return -1;
        }
        if (m_header != 0 && child == QAccessible::accessibleInterface(m_header)) {
            return 0;
        }
        if (const auto* row = dynamic_cast<const TreeRow*>(child); row != nullptr) {
            const int at = child->parent() == this ? Position(row->Item()) : -1;
            return at >= 0 ? at + 1 : -1;
        }
        const std::vector<QAccessibleInterface*> windows = ShownWindows();
        const auto at = std::find(windows.begin(), windows.end(), child);
        return at != windows.end() ? static_cast<int>(1 + m_shown.size() + (at - windows.begin()))
                                   : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        QTreeView* view = View();
        const HTREEITEM item = ItemOf(view->indexAt(view->viewport()->mapFromGlobal(QPoint(x, y))));
        return item != nullptr && Position(item) >= 0 ? RowOf(item) : nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        QTreeView* view = View();
        const HTREEITEM item = view->hasFocus() ? ItemOf(view->currentIndex()) : nullptr;
        return item != nullptr && Position(item) >= 0 ? RowOf(item) : nullptr;
    }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation match) const override {
        return WithModelLabel(QAccessibleWidget::relations(match), m_tree, match);
    }

    // The row's place among the shown rows, from 0; -1 when its item is not shown.
    int Position(HTREEITEM item) const {
        Refresh();
        const auto at = m_position.find(item);
        return at != m_position.end() ? at->second : -1;
    }
    // Whether the row lies outside the viewport, or the tree is hidden.
    bool IsScrolledAway(HTREEITEM item) const {
        const int at = Position(item);
        if (at < 0 || !View()->isVisible()) {
            return true;
        }
        const auto [first, last] = RowsInViewport();
        return at < first || at > last;
    }
    // The row's rectangle on the screen; empty when it is not shown.
    QRect RowRect(HTREEITEM item) const {
        QTreeView* view = View();
        const QModelIndex top = view->indexAt(QPoint(0, 0));
        const int at = Position(item);
        if (at < 0 || !top.isValid()) {
            return {};
        }
        // Rows are all as high as the top one (uniform row heights), each level indented by
        // the same step: no row but the top one is looked up in the view.
        QRect r = view->visualRect(top);
        r.translate(0, (at - Position(ItemOf(top))) * r.height());
        r.setLeft(r.left() + view->indentation() * (Depth(item) - Depth(ItemOf(top))));
        return QRect(view->viewport()->mapToGlobal(r.topLeft()), r.size());
    }

  private:
    QTreeView* View() const { return static_cast<QTreeView*>(widget()); }

    std::vector<QAccessibleInterface*> ShownWindows() const {
        std::vector<QAccessibleInterface*> shown;
        if (!IsWindow(m_tree)) {
            return shown;
        }
        for (HWND window : m_tree->children) {
            QWidget* widget = WindowMirror::Instance().WidgetOf(window);
            if (widget != nullptr && widget->isVisible()) {
                shown.push_back(QAccessible::queryAccessibleInterface(widget));
            }
        }
        return shown;
    }

    // The first and last shown rows the viewport holds, in part or whole.
    std::pair<int, int> RowsInViewport() const {
        QTreeView* view = View();
        const QModelIndex top = view->indexAt(QPoint(0, 0));
        if (!top.isValid()) {
            return {0, -1};
        }
        const QModelIndex bottom = view->indexAt(QPoint(0, view->viewport()->height() - 1));
        return {Position(ItemOf(top)),
                bottom.isValid() ? Position(ItemOf(bottom)) : static_cast<int>(m_shown.size()) - 1};
    }

    // The shown rows in the view's order: the top items, and below each open item its
    // children. Taken once after each change of them, for every row's question until the next.
    void Refresh() const {
        if (!m_stale) {
            return;
        }
        m_stale = false;
        m_shown.clear();
        m_position.clear();
        QTreeView* view = View();
        const QAbstractItemModel* model = view->model();
        struct Level {
            QModelIndex parent;
            int next;
            int count;
        };
        std::vector<Level> levels{{QModelIndex(), 0, model->rowCount()}};
        while (!levels.empty()) {
            Level& level = levels.back();
            if (level.next == level.count) {
                levels.pop_back();
                continue;
            }
            const QModelIndex index = model->index(level.next++, 0, level.parent);
            m_position.emplace(ItemOf(index), static_cast<int>(m_shown.size()));
            m_shown.push_back(ItemOf(index));
            if (view->isExpanded(index)) {
                if (const int count = model->rowCount(index); count > 0) {
                    levels.push_back({index, 0, count});
                }
            }
        }
    }

    QAccessibleInterface* Header() const {
        if (m_header == 0) {
            m_header = QAccessible::registerAccessibleInterface(new TreeHeader(View()));
        }
        return QAccessible::accessibleInterface(m_header);
    }

    QAccessibleInterface* RowOf(HTREEITEM item) const {
        auto at = m_rows.find(item);
        if (at == m_rows.end()) {
            at = m_rows
                     .emplace(item, QAccessible::registerAccessibleInterface(
                                        new TreeRow(View(), m_tree, item)))
                     .first;
        }
        return QAccessible::accessibleInterface(at->second);
    }

    void Forget(HTREEITEM item) {
        if (const auto at = m_rows.find(item); at != m_rows.end()) {
            QAccessible::deleteAccessibleInterface(at->second);
            m_rows.erase(at);
        }
    }
    void ForgetAll() {
        for (const auto& [item, id] : m_rows) {
            QAccessible::deleteAccessibleInterface(id);
        }
        m_rows.clear();
    }

    HWND m_tree;
    QObject m_watch;  // the context of the connections: they end with the interface
    mutable bool m_stale = true;
    mutable std::vector<HTREEITEM> m_shown;
    mutable std::unordered_map<HTREEITEM, int> m_position;
    mutable std::unordered_map<HTREEITEM, QAccessible::Id> m_rows;
    mutable QAccessible::Id m_header = 0;
};

const FolderTree* TreeOf(QTreeView* view) {
    return dynamic_cast<const FolderTree*>(QAccessible::queryAccessibleInterface(view));
}

QRect TreeRow::rect() const {
    const FolderTree* tree = isValid() ? TreeOf(m_view) : nullptr;
    return tree != nullptr ? tree->RowRect(m_item) : QRect();
}

QAccessible::State TreeRow::state() const {
    QAccessible::State state;
    const FolderTree* tree = isValid() ? TreeOf(m_view) : nullptr;
    if (tree == nullptr) {
        state.invalid = true;
        return state;
    }
    state.selectable = true;
    state.focusable = true;
    state.selected = TreeSelection(m_tree) == m_item;
    state.focused = m_view->hasFocus() && ItemOf(m_view->currentIndex()) == m_item;
    state.expandable = MayHaveChildren(m_item);
    state.expanded = (m_item->state & TVIS_EXPANDED) != 0;
    state.invisible = tree->IsScrolledAway(m_item);
    state.disabled = !m_view->isEnabled();
    return state;
}

}  // namespace

QAccessibleInterface* FolderTreeInterface(QTreeView* view, HWND tree) {
    return new FolderTree(view, tree);
}

void AnnounceCurrentRow(QTreeView* view) {
    if (!QAccessible::isActive() || !view->hasFocus()) {
        return;
    }
    const FolderTree* tree = TreeOf(view);
    const int at = tree != nullptr ? tree->Position(ItemOf(view->currentIndex())) : -1;
    if (at < 0) {
        return;
    }
    QAccessibleEvent event(view, QAccessible::Focus);
    event.setChild(at + 1);
    QAccessible::updateAccessibility(&event);
}

}  // namespace view
