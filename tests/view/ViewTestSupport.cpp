/*
 * Plays a scripted user against live Qt windows and checks the widgets against the model's window
 * records. An application-wide event filter sees a view window's Show event, takes the next scene
 * from a queue and posts it to the event loop, with a ten-second watchdog beside it. Scenes then
 * call the free helpers, which look up a widget through the desktop's top window and the mirror
 * and send it mouse or key events. The comparison walks the record tree and the widget tree
 * together, and Qt Test's failure state is the only way its result gets out.
 */
#include "ViewTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include "platform/afx/Navigation.h"
#include "platform/afx/Accessibility.h"
#include "platform/afx/Desktop.h"
#include "platform/afx/PropertySheet.h"
#include "platform/afx/WindowOperator.h"
#include "view/EditText.h"
#include "view/ViewAgent.h"
#include "view/WidgetTable.h"
#include "view/WindowMirror.h"

namespace viewtest {
namespace {

using view::WindowMirror;

// The file dialog is accepted by its type. Any other top-level widget must map to a record that
// maps back to that same widget, so one that merely resolves to another widget's record takes no
// scene.
bool IsViewWindow(QWidget* widget) {
    if (!widget->isWindow()) {
        return false;
    }
    if (qobject_cast<QFileDialog*>(widget) != nullptr) {
        return true;
    }
    HWND hwnd = WindowMirror::Instance().WindowOf(widget);
    return hwnd != nullptr && WindowMirror::Instance().WidgetOf(hwnd) == widget;
}

QString Describe(HWND hwnd) {
    return QString("control %1 (%2)").arg(hwnd->id).arg(QString::fromStdWString(WindowClassName(hwnd->cls)));
}

// The text the widget shows, in the model's terms.
QString ShownText(QWidget* widget) {
    // A kind not listed here, such as a date edit or a list, gives an empty string, which agrees
    // with the default case of ExpectedText.
    if (auto* w = qobject_cast<QPushButton*>(widget)) return w->text();
    if (auto* w = qobject_cast<QCheckBox*>(widget)) return w->text();
    if (auto* w = qobject_cast<QGroupBox*>(widget)) return w->title();
    if (auto* w = qobject_cast<QLabel*>(widget)) return w->text();
    if (auto* w = qobject_cast<QLineEdit*>(widget)) return w->text();
    if (auto* w = qobject_cast<QPlainTextEdit*>(widget)) return w->toPlainText();
    if (auto* w = qobject_cast<QComboBox*>(widget)) return w->currentText();
    return QString();
}

QString ExpectedText(HWND hwnd) {
    switch (hwnd->cls) {
        case WindowClass::Static:
            // With SS_NOPREFIX an ampersand is plain text, so the record's text is expected as it
            // is. Otherwise the caption keeps its mark only when the label has an access key, and
            // loses it when there is none.
            return (hwnd->style & SS_NOPREFIX) != 0 ? QString::fromStdWString(hwnd->text)
                   : AccessKeyOf(hwnd) != 0         ? QString::fromStdWString(CaptionWithAccessKey(hwnd))
                                                    : view::WithoutMnemonic(hwnd->text);
        // The button type is a number in the low style bits, not a flag, so it is masked out
        // before the comparison. An owner-drawn button is expected to have no caption in Qt.
        case WindowClass::Button:
            // Captions with their access key marked for the style to underline.
            return (hwnd->style & BS_TYPEMASK) == BS_OWNERDRAW
                       ? QString()
                       : QString::fromStdWString(CaptionWithAccessKey(hwnd));
        case WindowClass::Edit:
            return view::ShownText(hwnd->text);
        case WindowClass::ComboBox:
            return hwnd->curSel >= 0 ? QString::fromStdWString(hwnd->items[hwnd->curSel]) : QString();
        default:
            return QString();
    }
}

QStringList ShownItems(QWidget* widget) {
    QStringList items;
    if (auto* w = qobject_cast<QListWidget*>(widget)) {
        for (int i = 0; i < w->count(); ++i) items << w->item(i)->text();
    } else if (auto* w = qobject_cast<QComboBox*>(widget)) {
        for (int i = 0; i < w->count(); ++i) items << w->itemText(i);
    } else if (auto* w = qobject_cast<QTabWidget*>(widget)) {
        for (int i = 0; i < w->count(); ++i) items << w->tabText(i);
    }
    return items;
}

// Qt reports -1 when nothing is selected, and the comparison expects the record's curSel to say
// the same.
int ShownSelection(QWidget* widget) {
    if (auto* w = qobject_cast<QListWidget*>(widget)) return w->currentRow();
    if (auto* w = qobject_cast<QComboBox*>(widget)) return w->currentIndex();
    if (auto* w = qobject_cast<QTabWidget*>(widget)) return w->currentIndex();
    return -1;
}

// Here `parent` is the widget of the record's parent, even when a group box holds the control in
// Qt. A failed check returns from this call only, so a caller looping over children still goes on
// to the next one.
void CompareControl(HWND hwnd, QWidget* parent) {
    QWidget* widget = WindowMirror::Instance().WidgetOf(hwnd);
    const QString what = Describe(hwnd);
    QVERIFY2(widget != nullptr, qPrintable(what + " has no widget"));
    // A control inside a group box's frame is the box's child.
    HWND group = GroupOf(hwnd);
    // True only for a box that is both visible and enabled: a disabled one leaves both bits set
    // and a hidden one lacks WS_VISIBLE. Qt children inherit hiding and disabling from their
    // parent, while in the model the box does not own the control, so otherwise the control is
    // expected directly under `parent`.
    const bool held = group != nullptr && (group->style & (WS_VISIBLE | WS_DISABLED)) == WS_VISIBLE;
    QCOMPARE(widget->parentWidget(), held ? WindowMirror::Instance().WidgetOf(group) : parent);
    const QRect model = view::ModelRect(hwnd);
    QRect expected = model;
    if (hwnd->cls == WindowClass::ComboBox) {
        // With a model height of 100 and a widget of 21, 21 is expected. A widget of 120 would
        // leave 100 and fail the next check.
        expected.setHeight(std::min(model.height(), widget->height()));  // the closed box
        QVERIFY2(widget->height() <= model.height(), qPrintable(what));
    }
    const QRect geometry(widget->mapTo(parent, QPoint(0, 0)), widget->size());  // the model's parent's
    QVERIFY2(geometry == expected,
             qPrintable(what + QString(" at %1,%2 %3x%4, the model says %5,%6 %7x%8")
                                   .arg(geometry.x()).arg(geometry.y()).arg(geometry.width())
                                   .arg(geometry.height()).arg(expected.x()).arg(expected.y())
                                   .arg(expected.width()).arg(expected.height())));
    // Asking relative to `parent` tests the control's own state, so a page that is itself hidden
    // or disabled does not upset the result for its controls.
    QVERIFY2(widget->isVisibleTo(parent) == ((hwnd->style & WS_VISIBLE) != 0),
             qPrintable(what + " visible"));
    QVERIFY2(widget->isEnabledTo(parent) == ((hwnd->style & WS_DISABLED) == 0),
             qPrintable(what + " enabled"));
    QVERIFY2(ShownText(widget) == ExpectedText(hwnd),
             qPrintable(what + " shows \"" + ShownText(widget) + "\", the model \"" +
                        ExpectedText(hwnd) + "\""));
    QVERIFY2(widget->accessibleName() == QString::fromStdWString(AccessibleName(hwnd)),
             qPrintable(what + " is named \"" + widget->accessibleName() + "\""));
    if (auto* box = qobject_cast<QCheckBox*>(widget)) {
        QVERIFY2(box->isChecked() == (hwnd->check == BST_CHECKED), qPrintable(what + " checked"));
    }
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        QVERIFY2(edit->isReadOnly() == ((hwnd->style & ES_READONLY) != 0), qPrintable(what));
    }
    // A list box shown by some other widget than a QListWidget is left out of the item and
    // selection checks.
    if ((hwnd->cls == WindowClass::ListBox && qobject_cast<QListWidget*>(widget) != nullptr) ||
        hwnd->cls == WindowClass::ComboBox || hwnd->cls == WindowClass::TabControl) {
        QStringList items;
        for (const std::wstring& item : hwnd->items) items << QString::fromStdWString(item);
        QVERIFY2(ShownItems(widget) == items, qPrintable(what + " items"));
        QVERIFY2(ShownSelection(widget) == hwnd->curSel, qPrintable(what + " selection"));
    }
    if (auto* date = qobject_cast<QDateEdit*>(widget)) {
        QCOMPARE(date->date(), QDate(hwnd->time.wYear, hwnd->time.wMonth, hwnd->time.wDay));
    }
    // The children's rectangles are relative to this control, so its widget becomes their
    // `parent`.
    for (HWND child : hwnd->children) {
        CompareControl(child, widget);
    }
}

}  // namespace

// The filter sits on the application object, which must therefore exist before a Person is made.
Person::Person() { qApp->installEventFilter(this); }

Person::~Person() { qApp->removeEventFilter(this); }

// Returns false on every path, so the event still reaches its widget. A scene is used up per Show
// event, so a window hidden and shown again takes a second one.
bool Person::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (event->type() != QEvent::Show || widget == nullptr || !IsViewWindow(widget)) {
        return false;
    }
    // With no scene left this empty one runs, and the window stays until something else or the
    // watchdog closes it.
    Scene scene = [](QWidget*) {};
    if (m_scenes.empty()) {
        // QFAIL would contain a bare return, which does not compile in a function returning bool.
        QTest::qFail("a window came up with no scene left for it", __FILE__, __LINE__);
    } else {
        scene = std::move(m_scenes.front());
        m_scenes.pop_front();
    }
    QPointer<QWidget> window(widget);
    // Taken now, because another window may be on top by the time the watchdog fires.
    HWND top = CDesktop::Instance().Top();
    // A zero delay runs the scene from the event loop, after the Show event has been handled. With
    // the widget as context, the timer dies with it.
    QTimer::singleShot(0, widget, [scene, window] {
        if (window != nullptr) {
            scene(window);
        }
    });
    // A forgotten window: Cancel it, so that the test fails instead of hanging.
    QTimer::singleShot(10000, widget, [this, top, window] {
        // The ten seconds count from the Show event and include the time spent in windows opened
        // above this one. A window already closed but not yet destroyed is left alone.
        if (window != nullptr && window->isVisible()) {
            m_timedOut = true;
            // The file dialog is Qt's own, so it is rejected directly and the model window in
            // `top` is not touched.
            if (auto* files = qobject_cast<QFileDialog*>(window.data())) {
                files->reject();
            } else if (IsWindow(top)) {
                EndDialog(top, IDCANCEL);
                view::ViewAgent::Instance().EndFinishedLoops();
            }
        }
    });
    return false;
}

QWidget* Widget(int id) {
    HWND top = CDesktop::Instance().Top();
    if (!IsWindow(top)) {
        return nullptr;
    }
    return WindowMirror::Instance().WidgetOf(WindowOperator(top).Find(id));
}

void ClickOn(int id) {
    QWidget* widget = Widget(id);
    QVERIFY2(widget != nullptr, qPrintable(QString("no widget for control %1").arg(id)));
    // A scroll area gets its mouse events through its viewport, so the click goes there and its
    // centre is taken from the viewport's rectangle. The list and tree helpers do the same.
    if (auto* edit = qobject_cast<QPlainTextEdit*>(widget)) {
        widget = edit->viewport();
    }
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

void ClickRow(int id, int row) {
    auto* list = qobject_cast<QListWidget*>(Widget(id));
    QVERIFY(list != nullptr);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(row)).center());
}

void DoubleClickRow(int id, const QString& text) {
    auto* list = qobject_cast<QListWidget*>(Widget(id));
    QVERIFY(list != nullptr);
    // When several rows have the same text, the first is clicked.
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    QVERIFY2(!found.isEmpty(), qPrintable("no row " + text + " in the list"));
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                       list->visualItemRect(found.front()).center());
}

void ClickTab(int index) {
    auto* tabs = qobject_cast<QTabWidget*>(Widget(AFX_IDC_TAB_CONTROL));
    QVERIFY(tabs != nullptr);
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(index).center());
}

void ClickTreeItem(int id, const QString& text, bool twice) {
    auto* tree = qobject_cast<QTreeView*>(Widget(id));
    QVERIFY(tree != nullptr);
    // The search starts at the first top-level row, descends into the branches and stops at one
    // hit.
    const QModelIndexList found = tree->model()->match(
        tree->model()->index(0, 0), Qt::DisplayRole, text, 1, Qt::MatchExactly | Qt::MatchRecursive);
    QVERIFY2(!found.isEmpty(), qPrintable("no folder " + text + " in the tree"));
    // Must come before visualRect: scrolling expands collapsed parents and moves the item, and the
    // rectangle is in viewport coordinates.
    tree->scrollTo(found.front());
    const QPoint at = tree->visualRect(found.front()).center();
    if (twice) {
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
    } else {
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
    }
}

void TypeInto(int id, const QString& text) {
    ClickOn(id);
    // The keys go to the edit itself, not to the viewport that ClickOn may have clicked.
    QTest::keyClicks(Widget(id), text);
}

void CompareWithModel(HWND window) {
    QWidget* top = WindowMirror::Instance().TopLevel(window);
    QVERIFY(top != nullptr);
    // Only the size is compared for the top window; its position on the screen is not.
    QCOMPARE(top->size(), view::ModelRect(window).size());
    QCOMPARE(top->windowTitle(), QString::fromStdWString(window->text));
    for (HWND child : window->children) {
        CompareControl(child, top);
        // CompareControl returns nothing, so its failure is read from Qt Test; without this the
        // later controls would be compared too.
        if (QTest::currentTestFailed()) {
            return;
        }
    }
}

}  // namespace viewtest

// The tool's pieces the tests use reach the library folder through this; the view's tests
// call the library in-process and never load it.
#include "app/qdprop/LibraryModule.h"
// For a build directory of /b this gives /b/lib, without a closing slash.
std::string LibraryModule::Folder() { return std::string(QDPROP_BINARY_DIR) + "/lib"; }
