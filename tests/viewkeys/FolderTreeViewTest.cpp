// The folder chooser's tree on the view's widgets, driven by a person's keys: its rows are the
// window's items, changed in place (no row is removed or the model reset while moving,
// opening and folding), the current row and the accessible tree's selected row are the
// window's selection after every key and Qt's own events name that row, the folder it opens
// on is announced, and a new folder is named in an editor standing over its row. A reader's
// rows are the shown folders in order, act on the model as clicks do, stand where they are
// drawn, and go with their items.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QAccessible>
#include <QPersistentModelIndex>
#include <QTreeView>

#include <filesystem>
#include <functional>
#include <vector>

#include "ReaderListens.h"
#include "WidgetPresses.h"
#include "folder/DriveFiles.h"
#include "platform/afx/FolderBrowser.h"
#include "platform/afx/TreeControl.h"
#include "support/TestProfile.h"
#include "view/WindowMirror.h"

namespace {

using namespace keypresses;

int OpenOn(HWND hwnd, UINT message, LPARAM, LPARAM initial) {
    if (message == BFFM_INITIALIZED) {
        SendMessageW(hwnd, BFFM_SETSELECTIONW, TRUE, initial);
    }
    return 0;
}

void ShowChooser(const wchar_t* initial) {
    BROWSEINFOW info;
    info.lpszTitle = L"Choose a folder";
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
    info.lpfn = OpenOn;
    info.lParam = reinterpret_cast<LPARAM>(initial);
    CoTaskMemFree(SHBrowseForFolderW(&info));
}

// What a reader is told while it lives: each focus and selection event Qt sends, taken to the
// object it names as the desktop's bridge takes it (the tree's child by the event's number).
struct Heard {
    QAccessible::Event type;
    QAccessibleInterface* object;
};

class ReaderEvents {
  public:
    ReaderEvents() = default;
    ReaderEvents(const ReaderEvents&) = delete;
    ReaderEvents& operator=(const ReaderEvents&) = delete;
    // The row the last event of that type named, or null when none did.
    QAccessibleInterface* LastRow(QAccessible::Event type) const {
        for (auto at = m_heard.rbegin(); at != m_heard.rend(); ++at) {
            if (at->type == type && at->object->role() == QAccessible::TreeItem) {
                return at->object;
            }
        }
        return nullptr;
    }

  private:
    void Record(QAccessibleEvent* event) {
        const QAccessible::Event type = event->type();
        if (type != QAccessible::Focus && type != QAccessible::SelectionAdd) {
            return;
        }
        QAccessibleInterface* named = event->accessibleInterface();
        if (named == nullptr || (event->child() >= 0 && named->object() == event->object())) {
            ADD_FAILURE() << "an event names child " << event->child() << ", which is no row";
            return;
        }
        m_heard.push_back({type, named});
    }
    std::vector<Heard> m_heard;
    HeardEvents m_hearing{[this](QAccessibleEvent* event) { Record(event); }};
};

TEST(FolderTreeViewTest, RowsChangeInPlaceAndTheReaderFollowsTheSelection) {
    ASSERT_NE(View(), nullptr);
    TestProfile profile;
    for (const char* folder : {"C:\\Tree\\One\\Deep", "C:\\Tree\\Two", "C:\\Tree\\Three"}) {
        MakeDriveFolder(folder);
    }
    ASSERT_NO_FATAL_FAILURE(ListenAsAReader());
    ReaderEvents heard;

    HWND tree = nullptr;
    QTreeView* view = nullptr;
    QPersistentModelIndex one;
    QAccessibleInterface* oneRow = nullptr;
    const void* oneItem = nullptr;
    int gone = 0;  // rows removed, resets and new layouts of the model, while the chooser is open
    int goneWhileOpen = -1;
    std::vector<std::wstring> selections;
    PressOnWidgets(
        {K(Qt::Key_Up), K(Qt::Key_Down), K(Qt::Key_Down), K(Qt::Key_Right), K(Qt::Key_Down),
         K(Qt::Key_Left), K(Qt::Key_Left), K(Qt::Key_Right), ClickOn(kFolderBrowserNewFolderId),
         Typed("Reports"), K(Qt::Key_Return)},
        [] { ShowChooser(L"C:\\Tree\\One"); },
        [&](WindowOperator& op) {
            tree = GetDlgItem(op.Window(), kFolderBrowserTreeId);
            view = qobject_cast<QTreeView*>(view::WindowMirror::Instance().WidgetOf(tree));
            ASSERT_NE(view, nullptr);
            // Its rows last while their items do, so what a reader was told stays valid.
            oneRow = heard.LastRow(QAccessible::Focus);
            ASSERT_NE(oneRow, nullptr) << "the folder it opens on is not announced";
            EXPECT_EQ(oneRow->text(QAccessible::Name), "One");
            one = view->currentIndex();
            oneItem = one.internalPointer();
            QAbstractItemModel* model = view->model();
            QObject::connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, [&] { ++gone; });
            QObject::connect(model, &QAbstractItemModel::modelAboutToBeReset, [&] { ++gone; });
            QObject::connect(model, &QAbstractItemModel::layoutAboutToBeChanged, [&] { ++gone; });
        },
        [&](WindowOperator&) {
            const HTREEITEM selected = TreeSelection(tree);
            ASSERT_NE(selected, nullptr);
            selections.push_back(selected->text);
            EXPECT_EQ(view->currentIndex().internalPointer(), selected);
            // The rows' states tell the selection, and Qt's own events name its row (they
            // number the rows as Qt's tree does); the row of "One" is the same object all along.
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(view);
            QStringList selectedRows;
            QAccessibleInterface* selectedRow = nullptr;
            for (int i = 0; i < accessible->childCount(); ++i) {
                QAccessibleInterface* row = accessible->child(i);
                EXPECT_EQ(accessible->indexOfChild(row), i);
                if (row->state().selected) {
                    selectedRows << row->text(QAccessible::Name);
                    selectedRow = row;
                }
                if (row->text(QAccessible::Name) == "One") {
                    EXPECT_EQ(row, oneRow);
                }
            }
            EXPECT_EQ(selectedRows, QStringList{QString::fromStdWString(selected->text)});
            EXPECT_EQ(heard.LastRow(QAccessible::Focus), selectedRow);
            EXPECT_EQ(heard.LastRow(QAccessible::SelectionAdd), selectedRow);
            EXPECT_TRUE(oneRow != nullptr && oneRow->isValid());
            EXPECT_TRUE(one.isValid());
            EXPECT_EQ(one.internalPointer(), oneItem);
            if (TreeEditing(tree) != nullptr) {
                // The editor stands over the row of the folder it names.
                QWidget* editor = view::WindowMirror::Instance().WidgetOf(
                    GetDlgItem(tree, kTreeLabelEditId));
                ASSERT_NE(editor, nullptr);
                const QModelIndex row = view->currentIndex();
                EXPECT_TRUE(editor->geometry().contains(
                    view->visualRect(row).center() + view->viewport()->pos()));
                // A reader finds it inside the tree, after the rows.
                QAccessibleInterface* edit = QAccessible::queryAccessibleInterface(editor);
                EXPECT_EQ(edit->parent(), accessible);
                EXPECT_EQ(accessible->indexOfChild(edit), accessible->childCount() - 1);
                EXPECT_EQ(accessible->child(accessible->childCount() - 1), edit);
            }
            goneWhileOpen = gone;
        });
    ListenAsAReader(false);
    EXPECT_EQ(goneWhileOpen, 0);
    EXPECT_EQ(selections, (std::vector<std::wstring>{L"Tree", L"One", L"Deep", L"Deep", L"Three",
                                                     L"Tree", L"Tree", L"Tree", L"New Folder",
                                                     L"New Folder", L"Reports"}));
    EXPECT_TRUE(std::filesystem::is_directory(DriveLinuxPath("C:\\Tree\\Reports")));
    EXPECT_FALSE(std::filesystem::exists(DriveLinuxPath("C:\\Tree\\New Folder")));
}

// The window's shown items (those whose parents are all open), in the order shown.
std::vector<HTREEITEM> ShownItems(HWND tree) {
    std::vector<HTREEITEM> shown;
    std::function<void(const std::vector<HTREEITEM>&)> add = [&](const auto& items) {
        for (HTREEITEM item : items) {
            shown.push_back(item);
            if ((item->state & TVIS_EXPANDED) != 0) {
                add(item->kids);
            }
        }
    };
    add(TreeTopItems(tree));
    return shown;
}

// A reader's rows of the tree, by name, and a check that they are the shown items in order.
QAccessibleInterface* RowNamed(QAccessibleInterface* tree, const QString& name) {
    for (int i = 1; i < tree->childCount(); ++i) {
        if (tree->child(i)->text(QAccessible::Name) == name) {
            return tree->child(i);
        }
    }
    ADD_FAILURE() << "no row " << name.toStdString();
    return nullptr;
}

void ExpectRowsShown(QAccessibleInterface* tree, HWND window) {
    QStringList rows;
    QStringList shown;
    for (int i = 1; i < tree->childCount(); ++i) {
        rows << tree->child(i)->text(QAccessible::Name);
        EXPECT_EQ(tree->indexOfChild(tree->child(i)), i);
        EXPECT_EQ(tree->child(i)->parent(), tree);
    }
    for (HTREEITEM item : ShownItems(window)) {
        shown << QString::fromStdWString(item->text);
    }
    EXPECT_EQ(rows, shown);
}

TEST(FolderTreeViewTest, AReadersRowsAreTheShownFoldersAndActAsClicks) {
    ASSERT_NE(View(), nullptr);
    TestProfile profile;
    for (const char* folder : {"C:\\Tree\\One\\Deep", "C:\\Tree\\Two"}) {
        MakeDriveFolder(folder);
    }
    for (int i = 0; i < 40; ++i) {
        MakeDriveFolder("C:\\Tree\\Many\\F" + std::to_string(10 + i));
    }
    PressOnWidgets({}, [] { ShowChooser(L"C:\\Tree\\Two"); }, [](WindowOperator& op) {
        HWND tree = GetDlgItem(op.Window(), kFolderBrowserTreeId);
        auto* view = qobject_cast<QTreeView*>(view::WindowMirror::Instance().WidgetOf(tree));
        ASSERT_NE(view, nullptr);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(view);
        ASSERT_EQ(accessible->role(), QAccessible::Tree);
        // Child 0 is the header, which Qt counts in its events' numbers; it is hidden.
        ASSERT_GT(accessible->childCount(), 1);
        EXPECT_EQ(accessible->child(0)->role(), QAccessible::ColumnHeader);
        EXPECT_TRUE(accessible->child(0)->state().invisible);
        ExpectRowsShown(accessible, tree);
        QAccessibleInterface* two = RowNamed(accessible, "Two");
        ASSERT_NE(two, nullptr);
        EXPECT_TRUE(two->state().selected);
        EXPECT_FALSE(two->state().expandable);
        EXPECT_TRUE(RowNamed(accessible, "Tree")->state().expanded);

        // A reader's actions on a row reach the model as a person's clicks do: Press and
        // set-focus select it (and focus the tree), Toggle opens or folds it.
        auto selects = [tree](const wchar_t* name) {
            return [tree, name] {
                return TreeSelection(tree)->text == name && TopLevelOf(tree)->focus == tree;
            };
        };
        auto opens = [accessible](const char* name, bool open) {
            return [accessible, name, open] {
                QAccessibleInterface* row = RowNamed(accessible, name);
                return row != nullptr && row->state().expandable && row->state().expanded == open;
            };
        };
        struct Case {
            const char* what;
            const char* row;
            QString action;
            std::function<bool()> done;
        };
        const QString press = QAccessibleActionInterface::pressAction();
        const QString setFocus = QAccessibleActionInterface::setFocusAction();
        const QString toggle = QAccessibleActionInterface::toggleAction();
        const Case cases[] = {
            {"Press selects", "One", press, selects(L"One")},
            {"set-focus selects", "Many", setFocus, selects(L"Many")},
            {"Toggle opens", "One", toggle, opens("One", true)},
            {"and folds", "One", toggle, opens("One", false)},
            {"and opens a folder of many", "Many", toggle, opens("Many", true)},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            op.SetFocus(IDOK);
            QAccessibleInterface* row = RowNamed(accessible, c.row);
            ASSERT_NE(row, nullptr);
            ASSERT_TRUE(row->actionInterface()->actionNames().contains(c.action));
            row->actionInterface()->doAction(c.action);
            QCoreApplication::processEvents();
            EXPECT_TRUE(c.done());
            ExpectRowsShown(accessible, tree);
            EXPECT_EQ(RowNamed(accessible, "Two"), two) << "a row was made anew";
        }

        // Rows below the viewport are scrolled away; every row stands where Qt draws it.
        EXPECT_FALSE(RowNamed(accessible, "Tree")->state().invisible);
        EXPECT_TRUE(RowNamed(accessible, "F49")->state().invisible);
        for (QModelIndex at = view->model()->index(0, 0); at.isValid(); at = view->indexBelow(at)) {
            const QString name = view->model()->data(at).toString();
            if (name == "Tree" || name == "F10" || name == "F49") {
                SCOPED_TRACE(name.toStdString());
                const QRect drawn = view->visualRect(at);
                EXPECT_EQ(RowNamed(accessible, name)->rect(),
                          QRect(view->viewport()->mapToGlobal(drawn.topLeft()), drawn.size()));
            }
        }

        // A deleted item's row goes with it; the others keep their numbers' order.
        const QAccessible::Id f20 = QAccessible::uniqueId(RowNamed(accessible, "F20"));
        for (HTREEITEM item : ShownItems(tree)) {
            if (item->text == L"F20") {
                SendMessageW(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(item));
                break;
            }
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(QAccessible::accessibleInterface(f20), nullptr);
        ExpectRowsShown(accessible, tree);
        EXPECT_EQ(RowNamed(accessible, "Two"), two);
    });
}

}  // namespace
