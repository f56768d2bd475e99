/*
 * Builds what a screen reader finds of a sheet: a page tab list for the tab bar, and a page tab
 * for each of its tabs. PageInterface() picks the interface for a Qt widget; TabList then hands
 * out either the interface of a page's own widget or an EmptyTab that it registers itself. Both
 * kinds of tab rest on the small Tab value, a sheet and an index from which the bar is looked up
 * afresh on each call. Actions go through Act() to the model, and FocusTabs() moves Qt's focus and
 * tells the reader which tab took it.
 */
#include "AccessiblePages.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <vector>

#include "AccessibleLeaf.h"
#include "HeldBackEvents.h"
#include "ViewAgent.h"
#include "WindowMirror.h"
#include "platform/afx/Navigation.h"
#include "platform/afx/WindowClasses.h"

namespace view {
namespace {

// The bar of a sheet's tabs.
QTabBar* BarOf(HWND sheet) {
    // qobject_cast passes null on, so tabs without a QTabWidget give a null bar, which IsValid()
    // reports as no tab.
    auto* tabs = qobject_cast<QTabWidget*>(WindowMirror::Instance().WidgetOf(TabsOf(sheet)));
    return tabs != nullptr ? tabs->tabBar() : nullptr;
}

// What a page's tab is, whether or not its page has been made.
struct Tab {
    HWND sheet;
    int index;

    QTabBar* Bar() const { return IsWindow(sheet) ? BarOf(sheet) : nullptr; }
    // Tests the upper bound only: an index of -1 would pass, so PageTab rules out negative ones
    // before it asks.
    bool IsValid() const { return Bar() != nullptr && index < Bar()->count(); }
    QString Name() const {
        HWND tabs = TabsOf(sheet);
        return tabs != nullptr && index < static_cast<int>(tabs->items.size())
                   ? QString::fromStdWString(WithoutMnemonic(tabs->items[static_cast<size_t>(index)]))
                   : QString();
    }
    // Reads the bar without a check, so it needs a tab for which IsValid() holds.
    QAccessible::State State() const {
        QAccessible::State state;
        state.selectable = true;
        state.focusable = true;
        state.selected = Bar()->currentIndex() == index;
        state.focused = state.selected && Bar()->hasFocus();
        state.invisible = !Bar()->isVisible();
        return state;
    }
    // Press shows the page; the set-focus action also gives the tabs the focus.
    void Do(const QString& action) const {
        const int page = index;
        const int tabs = TabsOf(sheet)->id;
        const bool focus = action == QAccessibleActionInterface::setFocusAction();
        // Captures plain numbers, so the action holds no pointer to this Tab or to the sheet. The
        // page is shown before the focus moves.
        Act([page, tabs, focus](WindowOperator& op) {
            op.ShowPage(page);
            if (focus) {
                op.SetFocus(tabs);
            }
        });
    }
    static QStringList Actions() {
        return {QAccessibleActionInterface::pressAction(), QAccessibleActionInterface::setFocusAction()};
    }
};

// A page not made yet: a tab without controls.
class EmptyTab : public AccessibleLeaf, public QAccessibleActionInterface {
public:
    explicit EmptyTab(Tab tab) : m_tab(tab) {}

    bool isValid() const override { return m_tab.IsValid(); }
    QString text(QAccessible::Text kind) const override {
        return kind == QAccessible::Name ? m_tab.Name() : QString();
    }
    QRect rect() const override {
        QTabBar* bar = m_tab.Bar();
        const QRect r = bar->tabRect(m_tab.index);
        return QRect(bar->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QAccessible::State state() const override { return m_tab.State(); }
    void* interface_cast(QAccessible::InterfaceType type) override {
        // The caller gets a void*, so the cast must come first: with two base classes the action
        // part lies at another address than the object itself.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }
    QStringList actionNames() const override { return Tab::Actions(); }
    void doAction(const QString& action) override { m_tab.Do(action); }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QWidget* Owner() const override { return m_tab.Bar(); }

    Tab m_tab;
};

// The bar: one page tab per page, in the tabs' order.
class TabList : public QAccessibleWidget {
public:
    TabList(QTabBar* bar, HWND sheet) : QAccessibleWidget(bar, QAccessible::PageTabList), m_sheet(sheet) {}
    ~TabList() override {
        // Registering put these interfaces in Qt's cache, and no widget stands behind them whose
        // end would remove them, so the list deletes them by id.
        for (QAccessible::Id id : m_empty) {
            if (id != 0) {
                QAccessible::deleteAccessibleInterface(id);
            }
        }
    }

    int childCount() const override { return static_cast<QTabBar*>(widget())->count(); }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount() || !IsWindow(m_sheet)) {
            return nullptr;
        }
        if (QWidget* page = WindowMirror::Instance().WidgetOf(PageAt(m_sheet, index)); page != nullptr) {
            // Qt caches one interface per widget, so repeated calls return the same pointer, as
            // indexOfChild() needs.
            return QAccessible::queryAccessibleInterface(page);
        }
        // Grows only as far as asked: index 3 on an empty vector makes four slots, of which 0 to 2
        // stay 0 until their own tabs are wanted.
        if (m_empty.size() <= static_cast<size_t>(index)) {
            m_empty.resize(static_cast<size_t>(index) + 1, 0);
        }
        QAccessible::Id& id = m_empty[static_cast<size_t>(index)];
        // Made once per index and then found again by id. When the page is made later, the branch
        // above answers instead, and the empty tab stays registered until the list is destroyed.
        if (id == 0) {
            id = QAccessible::registerAccessibleInterface(new EmptyTab({m_sheet, index}));
        }
        return QAccessible::accessibleInterface(id);
    }
    // Compares pointers, which works because child() repeats itself for an unchanged tab. An empty
    // tab whose page has since been made is no longer found and gives -1. The search may itself
    // create empty tabs on its way.
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (int i = 0; i < childCount(); ++i) {
            if (this->child(i) == child) {
                return i;
            }
        }
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        for (int i = 0; i < childCount(); ++i) {
            auto* bar = static_cast<QTabBar*>(widget());
            // The point comes in screen coordinates, while tabRect() is in the bar's own.
            if (bar->tabRect(i).contains(bar->mapFromGlobal(QPoint(x, y)))) {
                return child(i);
            }
        }
        return nullptr;
    }

private:
    HWND m_sheet;
    mutable std::vector<QAccessible::Id> m_empty;  // the empty tabs, by index; 0: none yet
};

// A page that has been made: its tab, holding its controls.
class PageTab : public QAccessibleWidget {
public:
    PageTab(QWidget* page, HWND hwnd) : QAccessibleWidget(page, QAccessible::PageTab), m_page(hwnd) {}

    // Names the bar as parent rather than the page's Qt parent, so that going up from a page leads
    // to the same TabList that lists it as a child.
    QAccessibleInterface* parent() const override {
        return IsWindow(m_page) ? QAccessible::queryAccessibleInterface(BarOf(m_page->parent))
                                : QAccessibleWidget::parent();
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        // The index is looked up again on each call, since the interface keeps only the page's
        // window. Without a valid tab the widget's own state stands.
        if (const Tab tab = TabNow(); tab.index >= 0 && tab.IsValid()) {
            const QAccessible::State own = tab.State();
            state.selectable = own.selectable;
            state.selected = own.selected;
            state.focusable = own.focusable;
            state.invisible = own.invisible;  // the tab shows while its bar does, page or not
        }
        return state;
    }
    QStringList actionNames() const override { return Tab::Actions(); }
    void doAction(const QString& action) override {
        if (const Tab tab = TabNow(); tab.index >= 0 && tab.IsValid()) {
            tab.Do(action);
        }
    }

private:
    Tab TabNow() const {
        return IsWindow(m_page) ? Tab{m_page->parent, TabOfPage(m_page)} : Tab{nullptr, -1};
    }
    HWND m_page;
};

}  // namespace

bool IsPageWidget(const QObject* object) {
    const WindowMirror& mirror = WindowMirror::Instance();
    HWND hwnd = mirror.WindowOf(object);
    // WindowOf() also answers for a widget inside a window's widget, as it does for the bar in
    // PageInterface(), so the way back must lead to this very object.
    return hwnd != nullptr && IsPage(hwnd) && mirror.WidgetOf(hwnd) == object;
}

void FocusTabs(QWidget* widget) {
    auto* tabs = static_cast<QTabWidget*>(widget);
    QTabBar* bar = tabs->tabBar();
    // A bar that already has the focus is left alone, so the reader is not told twice.
    if (bar->hasFocus()) {
        return;
    }
    HoldingBack(bar, QAccessible::Focus, [tabs] { tabs->setFocus(Qt::TabFocusReason); });
    // Checked again because setFocus() may not take effect. The index must not be -1 either, since
    // an event with child -1 stands for the bar itself.
    if (QAccessible::isActive() && bar->hasFocus() && bar->currentIndex() >= 0) {
        QAccessibleEvent event(bar, QAccessible::Focus);
        event.setChild(bar->currentIndex());
        QAccessible::updateAccessibility(&event);
    }
}

QAccessibleInterface* PageInterface(QObject* object) {
    const WindowMirror& mirror = WindowMirror::Instance();
    if (IsPageWidget(object)) {
        return new PageTab(static_cast<QWidget*>(object), mirror.WindowOf(object));
    }
    auto* bar = qobject_cast<QTabBar*>(object);
    HWND tabs = bar != nullptr ? mirror.WindowOf(bar) : nullptr;
    // The tabs' parent is the sheet. Only the bar that BarOf() finds for it becomes a tab list;
    // other tab bars fall through to null.
    if (tabs != nullptr && IsKind(tabs, WindowKind::Tabs) && BarOf(tabs->parent) == bar) {
        return new TabList(bar, tabs->parent);
    }
    return nullptr;
}

}  // namespace view
