// The folder chooser's tree on the view's widgets, driven by a person's keys: its rows are the
// window's items, changed in place (no row is removed or the model reset while moving,
// opening and folding), the current row and the accessible tree's selected row are the
// window's selection after every key, the folder it opens on is announced, and a new folder
// is named in an editor standing over its row.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QAccessible>
#include <QPersistentModelIndex>
#include <QTreeView>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <filesystem>
#include <vector>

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

// The focus events Qt sends while it lives: the object and the child.
class FocusEvents {
  public:
    FocusEvents() {
        s_events = &m_events;
        s_previous = QAccessible::installUpdateHandler(Record);
    }
    ~FocusEvents() {
        QAccessible::installUpdateHandler(s_previous);
        s_events = nullptr;
    }
    FocusEvents(const FocusEvents&) = delete;
    FocusEvents& operator=(const FocusEvents&) = delete;
    const std::vector<std::pair<QObject*, int>>& Events() const { return m_events; }

  private:
    static void Record(QAccessibleEvent* event) {
        if (s_events != nullptr && event->type() == QAccessible::Focus) {
            s_events->emplace_back(event->object(), event->child());
        }
    }
    std::vector<std::pair<QObject*, int>> m_events;
    static inline std::vector<std::pair<QObject*, int>>* s_events = nullptr;
    static inline QAccessible::UpdateHandler s_previous = nullptr;
};

TEST(FolderTreeViewTest, RowsChangeInPlaceAndTheReaderFollowsTheSelection) {
    ASSERT_NE(View(), nullptr);
    TestProfile profile;
    for (const char* folder : {"C:\\Tree\\One\\Deep", "C:\\Tree\\Two", "C:\\Tree\\Three"}) {
        MakeDriveFolder(folder);
    }
    // Qt tells its events only while a reader listens; its platform interface says one does.
    QPlatformAccessibility* accessibility =
        QGuiApplicationPrivate::platformIntegration()->accessibility();
    ASSERT_NE(accessibility, nullptr);
    accessibility->setActive(true);
    FocusEvents focus;

    HWND tree = nullptr;
    QTreeView* view = nullptr;
    QPersistentModelIndex one;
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
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(view);
            bool announced = false;
            for (const auto& [object, child] : focus.Events()) {
                QAccessibleInterface* cell = object == view && child >= 0 ? accessible->child(child)
                                                                          : nullptr;
                announced = announced || (cell != nullptr && cell->text(QAccessible::Name) == "One");
            }
            EXPECT_TRUE(announced) << "the folder it opens on is not announced";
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
            // Qt's table interface of a tree names cells by their row under their parent, so
            // the reader's view is taken from the rows' own states.
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(view);
            QStringList selectedRows;
            for (int i = 0; i < accessible->childCount(); ++i) {
                if (QAccessibleInterface* row = accessible->child(i); row->state().selected) {
                    selectedRows << row->text(QAccessible::Name);
                }
            }
            EXPECT_EQ(selectedRows, QStringList{QString::fromStdWString(selected->text)});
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
            }
            goneWhileOpen = gone;
        });
    accessibility->setActive(false);
    EXPECT_EQ(goneWhileOpen, 0);
    EXPECT_EQ(selections, (std::vector<std::wstring>{L"Tree", L"One", L"Deep", L"Deep", L"Three",
                                                     L"Tree", L"Tree", L"Tree", L"New Folder",
                                                     L"New Folder", L"Reports"}));
    EXPECT_TRUE(std::filesystem::is_directory(DriveLinuxPath("C:\\Tree\\Reports")));
    EXPECT_FALSE(std::filesystem::exists(DriveLinuxPath("C:\\Tree\\New Folder")));
}

}  // namespace
