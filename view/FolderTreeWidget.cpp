#include "FolderTreeWidget.h"

#include <QAbstractItemModel>
#include <QTimer>
#include <QTreeView>

#include "AccessibleFolderTree.h"
#include "DeviceFrame.h"
#include "WindowMirror.h"
#include "platform/afx/TreeControl.h"

namespace view {
namespace {

// The tree window's items as an item model: an index's pointer is the model's HTREEITEM, so an
// item keeps its index for as long as it lives. What the window says of each item becomes that
// row's signal; inserted rows that follow each other under one parent are told as one run.
class TreeItemModel : public QAbstractItemModel, public WindowObserver {
  public:
    TreeItemModel(HWND tree, QObject* parent) : QAbstractItemModel(parent), m_tree(tree) {
        AddWindowObserver(this);
    }
    ~TreeItemModel() override { RemoveWindowObserver(this); }

    // Heard after an item's own row has changed (text, expanded, selected, edited), and when a
    // row being drawn turned out to have no children.
    std::function<void(HTREEITEM)> onChanged;
    std::function<void()> onChildrenKnown;

    static HTREEITEM Item(const QModelIndex& index) {
        return static_cast<HTREEITEM>(index.internalPointer());
    }
    QModelIndex IndexOf(HTREEITEM item) const {
        return item != nullptr ? createIndex(static_cast<int>(Row(item)), 0, item) : QModelIndex();
    }

    QModelIndex index(int row, int column, const QModelIndex& parent) const override {
        if (column != 0 || row < 0 || row >= rowCount(parent)) {
            return QModelIndex();
        }
        const std::vector<HTREEITEM>& kids = Kids(parent);
        size_t at = static_cast<size_t>(row);
        if (IsPendingParent(parent) && at >= m_pending.first) {
            at += m_pending.count;  // rows after the run not yet told
        }
        return createIndex(row, 0, kids[at]);
    }
    QModelIndex parent(const QModelIndex& child) const override {
        HTREEITEM item = child.isValid() ? Item(child) : nullptr;
        return item != nullptr ? IndexOf(item->parent) : QModelIndex();
    }
    int rowCount(const QModelIndex& parent) const override {
        if (!IsWindow(m_tree)) {
            return 0;
        }
        const size_t count = Kids(parent).size();
        return static_cast<int>(IsPendingParent(parent) ? count - m_pending.count : count);
    }
    int columnCount(const QModelIndex&) const override { return 1; }
    // Known children, else the window is asked. Asking costs a look into the folder, which a
    // view's layout takes for every row, shown or not: among many siblings an item not asked
    // yet is taken to have some, and the rows drawn ask (data); one that turns out to have
    // none loses its button.
    bool hasChildren(const QModelIndex& parent) const override {
        if (!parent.isValid()) {
            return rowCount(parent) > 0;
        }
        const HTREEITEM item = Item(parent);
        if (item->children == I_CHILDRENCALLBACK && Siblings(item) <= kAskedSiblings) {
            return TreeItemHasChildren(m_tree, item);
        }
        return !item->kids.empty() || item->children != 0;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)) {
            return QVariant();
        }
        const HTREEITEM item = Item(index);
        if (item->children == I_CHILDRENCALLBACK && !TreeItemHasChildren(m_tree, item) &&
            onChildrenKnown) {
            onChildrenKnown();
        }
        return QString::fromStdWString(item->text);
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

    // Tells the run of inserted rows not told yet.
    void Flush() {
        if (m_pending.count == 0) {
            return;
        }
        const QModelIndex parent = IndexOf(m_pending.parent);
        const int first = static_cast<int>(m_pending.first);
        const int last = first + static_cast<int>(m_pending.count) - 1;
        beginInsertRows(parent, first, last);
        m_pending = {};
        endInsertRows();
    }

    void OnItemChanged(HWND tree, HTREEITEM item, ItemChange change) override {
        if (tree != m_tree) {
            return;
        }
        switch (change) {
            case ItemChange::Inserted:
                if (m_pending.count != 0 && m_pending.parent == item->parent &&
                    item->row == m_pending.first + m_pending.count) {
                    ++m_pending.count;
                    return;
                }
                Flush();
                m_pending = {item->parent, item->row, 1};
                // The run ends with the next change heard, or when control returns to the loop.
                QTimer::singleShot(0, this, [this] { Flush(); });
                return;
            case ItemChange::Deleting: {
                Flush();
                const int row = static_cast<int>(item->row);
                beginRemoveRows(IndexOf(item->parent), row, row);
                return;
            }
            case ItemChange::Deleted:
                endRemoveRows();
                return;
            case ItemChange::Changed: {
                Flush();
                const QModelIndex index = IndexOf(item);
                emit dataChanged(index, index);
                if (onChanged) {
                    onChanged(item);
                }
                return;
            }
        }
    }
    void OnWindowChanged(HWND hwnd, WindowChange change) override {
        if (hwnd == m_tree && change == WindowChange::Destroyed) {
            beginResetModel();
            m_tree = nullptr;
            m_pending = {};
            endResetModel();
        }
    }

  private:
    // Up to this many siblings, the layout's asking costs less than a frame.
    static constexpr size_t kAskedSiblings = 500;

    size_t Siblings(HTREEITEM item) const {
        return item->parent != nullptr ? item->parent->kids.size() : TreeTopItems(m_tree).size();
    }

    struct Pending {
        HTREEITEM parent = nullptr;
        size_t first = 0;
        size_t count = 0;
    };

    static size_t Row(HTREEITEM item) { return item->row; }
    const std::vector<HTREEITEM>& Kids(const QModelIndex& parent) const {
        return parent.isValid() ? Item(parent)->kids : TreeTopItems(m_tree);
    }
    bool IsPendingParent(const QModelIndex& parent) const {
        return m_pending.count != 0 && (parent.isValid() ? Item(parent) : nullptr) == m_pending.parent;
    }

    HWND m_tree;
    Pending m_pending;
};

// The tree view of one tree window: shows the window's selection and open items. Taking the
// focus, it tells a reader the current row, which is the selection.
class FolderTreeView : public QTreeView {
  public:
    FolderTreeView(HWND tree, QWidget* parent)
        : QTreeView(parent), m_tree(tree), m_model(new TreeItemModel(tree, this)) {
        setModel(m_model);
        setHeaderHidden(true);
        setRootIsDecorated(true);
        setUniformRowHeights(true);  // no row is measured before it is shown
        setIndentation(14);
        setSelectionMode(QAbstractItemView::SingleSelection);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_model->onChanged = [this](HTREEITEM item) { ShowItem(item); };
        m_model->onChildrenKnown = [this] { LayOutLater(); };
    }

    TreeItemModel* ItemModel() const { return m_model; }
    HWND Tree() const { return m_tree; }

    void ShowSelection() {
        const HTREEITEM selected = TreeSelection(m_tree);
        const QModelIndex index = m_model->IndexOf(selected);
        if (index.isValid()) {
            if (currentIndex() != index) {
                selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
            }
            scrollTo(index);
        } else if (currentIndex().isValid()) {
            selectionModel()->clear();
        }
    }

  protected:
    void focusInEvent(QFocusEvent* event) override {
        QTreeView::focusInEvent(event);
        // After Qt has told the reader of the tree itself.
        QTimer::singleShot(0, this, [this] { AnnounceCurrentRow(this); });
    }

  private:
    void ShowItem(HTREEITEM item) {
        const QModelIndex index = m_model->IndexOf(item);
        const bool open = (item->state & TVIS_EXPANDED) != 0;
        if (isExpanded(index) != open) {
            setExpanded(index, open);
        }
        // An item found to have no children loses its button: the rows are laid out again
        // (no row is made anew).
        if (!open && item->kids.empty() && item->children == 0) {
            LayOutLater();
        }
        if (item == TreeSelection(m_tree)) {
            ShowSelection();
        }
    }

    // Once for all the rows found so while one round of drawing lasts.
    void LayOutLater() {
        if (!m_layoutPending) {
            m_layoutPending = true;
            QTimer::singleShot(0, this, [this] {
                m_layoutPending = false;
                doItemsLayout();
            });
        }
    }

    HWND m_tree;
    TreeItemModel* m_model;
    bool m_layoutPending = false;
};

FolderTreeView* TreeViewOf(HWND tree) {
    return dynamic_cast<FolderTreeView*>(WindowMirror::Instance().WidgetOf(tree));
}

}  // namespace

bool TakesTree(HWND hwnd) { return hwnd->cls == WindowClass::TreeView; }

HWND TreeWindowOf(const QObject* object) {
    const auto* view = dynamic_cast<const FolderTreeView*>(object);
    return view != nullptr && view->model() != nullptr ? view->Tree() : nullptr;
}

QWidget* CreateTree(HWND hwnd, QWidget* parent, ActFunction) {
    auto* view = new FolderTreeView(hwnd, parent);
    if ((hwnd->style & WS_BORDER) != 0) {
        DrawFrameOnDevicePixels(view, FrameLook::List);
    } else {
        view->setFrameShape(QFrame::NoFrame);
    }
    // The items the window holds already; from now on each change comes as it happens.
    for (HTREEITEM item : TreeTopItems(hwnd)) {
        std::vector<HTREEITEM> open = {item};
        while (!open.empty()) {
            HTREEITEM at = open.back();
            open.pop_back();
            if ((at->state & TVIS_EXPANDED) != 0) {
                view->setExpanded(view->ItemModel()->IndexOf(at), true);
                open.insert(open.end(), at->kids.begin(), at->kids.end());
            }
        }
    }
    RouteMouse(view->viewport());
    return view;
}

void SyncTree(HWND, QWidget* widget) {
    auto* view = static_cast<FolderTreeView*>(widget);
    view->ItemModel()->Flush();
    view->ShowSelection();
}

bool MouseOnTree(HWND hwnd, QWidget* part, const MouseInput& input, ActFunction act) {
    auto* view = qobject_cast<QTreeView*>(part->parentWidget());
    if (input.kind == MouseInput::Kind::Wheel || view == nullptr) {
        return false;  // the wheel scrolls
    }
    if (input.kind != MouseInput::Kind::Press && input.kind != MouseInput::Kind::DoubleClick) {
        return true;
    }
    const QModelIndex index = view->indexAt(input.at);
    if (!index.isValid()) {
        return true;
    }
    HTREEITEM item = static_cast<HTREEITEM>(index.internalPointer());
    const int id = hwnd->id;
    // The button stands in the indentation left of the item's text.
    const bool onButton = input.at.x() < view->visualRect(index).left() &&
                          input.at.x() >= view->visualRect(index).left() - view->indentation();
    if (input.kind == MouseInput::Kind::Press && onButton) {
        act([id, item](WindowOperator& op) { op.ToggleTreeItem(id, item); });
        return true;
    }
    act([id, item](WindowOperator& op) { op.SelectTreeItem(id, item); });
    if (input.kind == MouseInput::Kind::DoubleClick) {
        act([id, item](WindowOperator& op) { op.ToggleTreeItem(id, item); });
    }
    return true;
}

bool TakesTreeLabelEditor(HWND hwnd) {
    return hwnd->parent != nullptr && hwnd->parent->cls == WindowClass::TreeView &&
           hwnd->id == kTreeLabelEditId;
}

QRect TreeLabelEditorGeometry(HWND hwnd) {
    FolderTreeView* view = TreeViewOf(hwnd->parent);
    const HTREEITEM item = TreeEditing(hwnd->parent);
    if (view == nullptr || item == nullptr) {
        return ModelRect(hwnd);
    }
    const QModelIndex index = view->ItemModel()->IndexOf(item);
    view->scrollTo(index);
    QRect r = view->visualRect(index).translated(view->viewport()->pos());
    r.setRight(view->viewport()->geometry().right());
    return r.adjusted(-2, -1, 0, 1);
}

}  // namespace view
