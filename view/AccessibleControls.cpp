/*
 * Describes the model's list boxes, combo boxes, check boxes and edits to assistive technology.
 * ControlInterface chooses the interface from the widget's type together with the kind of the
 * model's window. What a reader asks for is read mostly from the Qt widget, while presses, toggles
 * and row selections go through Act as operations on the model, addressed by control id, and do
 * not change the widget directly. Those actions check the window handle with IsWindow first and do
 * nothing once the window is gone.
 */
#include "AccessibleControls.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QCheckBox>
#include <QKeySequence>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <vector>

#include "AccessibleLeaf.h"
#include "AccessibleLineEdit.h"
#include "AccessibleRelations.h"
#include "ViewAgent.h"
#include "WindowMirror.h"
#include "platform/afx/Navigation.h"
#include "platform/afx/WindowClasses.h"

namespace view {
namespace {

// A row of a list box.
class ListItem : public AccessibleLeaf, public QAccessibleActionInterface {
public:
    ListItem(QListWidget* list, HWND hwnd, int row) : m_list(list), m_hwnd(hwnd), m_row(row) {}

    // An item stands for a position, not for a certain text. With 3 rows in the list, rows 0 to 2
    // are valid; row 4 turns invalid when the list shrinks to 3 and valid again when it grows back
    // to 5.
    bool isValid() const override { return m_list != nullptr && m_row < m_list->count(); }
    QString text(QAccessible::Text kind) const override {
        return kind == QAccessible::Name && isValid() ? m_list->item(m_row)->text() : QString();
    }
    QRect rect() const override {
        if (!isValid()) {
            return QRect();
        }
        // The item's rectangle is in viewport coordinates, so it is mapped through the viewport;
        // mapping through the list would be off by its frame.
        const QRect r = m_list->visualItemRect(m_list->item(m_row));
        return QRect(m_list->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override {
        QAccessible::State state;
        // Nothing below may run without a live list and row, so an invalid item reports that one
        // flag alone.
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.selectable = true;
        state.focusable = true;
        state.selected = m_list->item(m_row)->isSelected();
        // The keyboard focus belongs to the list widget as a whole; the row that counts as focused
        // is the current one while the list has it.
        state.focused = m_list->hasFocus() && m_list->currentRow() == m_row;
        // A row scrolled wholly out of view is invisible, while one that shows only in part still
        // counts as visible.
        state.invisible = !m_list->isVisible() ||
                          !m_list->viewport()->rect().intersects(m_list->visualItemRect(m_list->item(m_row)));
        state.disabled = !m_list->isEnabled();
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }
    // Both select the row, as a click does (which focuses the list).
    QStringList actionNames() const override {
        return {QAccessibleActionInterface::pressAction(), QAccessibleActionInterface::setFocusAction()};
    }
    // The action's name is ignored because both offered actions come down to the same selection.
    void doAction(const QString&) override {
        if (!IsWindow(m_hwnd)) {
            return;
        }
        // The lambda takes plain copies, so it needs neither this item nor the window handle when
        // it runs.
        const int id = m_hwnd->id;
        const int row = m_row;
        Act([id, row](WindowOperator& op) { op.Select(id, row); });
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QWidget* Owner() const override { return m_list; }

    // Becomes null by itself when the widget is destroyed, which isValid() relies on.
    QPointer<QListWidget> m_list;
    HWND m_hwnd;
    int m_row;
};

// A list box whose rows are interfaces of their own, made on demand. It holds them by their ids in
// Qt's registry.
class ListBox : public QAccessibleWidget {
public:
    ListBox(QListWidget* list, HWND hwnd) : QAccessibleWidget(list, QAccessible::List), m_hwnd(hwnd) {}
    // Rows registered by hand stay in Qt's registry until deleted by id, so they have to go with
    // the list.
    ~ListBox() override {
        for (QAccessible::Id id : m_items) {
            QAccessible::deleteAccessibleInterface(id);
        }
    }

    int childCount() const override { return List()->count(); }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount()) {
            return nullptr;
        }
        // Fills every row up to the one asked for, so that the position in m_items stays equal to
        // the row: asking for row 4 first makes rows 0 to 4. Entries are kept when the list
        // shrinks and serve again if it grows.
        while (m_items.size() <= static_cast<size_t>(index)) {
            const int row = static_cast<int>(m_items.size());
            m_items.push_back(QAccessible::registerAccessibleInterface(new ListItem(List(), m_hwnd, row)));
        }
        return QAccessible::accessibleInterface(m_items[static_cast<size_t>(index)]);
    }
    // Only rows already made can match. Entries beyond the present count are passed over: with 5
    // made and 3 rows left, the last two give -1.
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (size_t i = 0; i < m_items.size() && static_cast<int>(i) < childCount(); ++i) {
            if (QAccessible::accessibleInterface(m_items[i]) == child) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    // The point comes in screen coordinates and indexAt wants the viewport's. A point below the
    // last row hits no index and gives null.
    QAccessibleInterface* childAt(int x, int y) const override {
        const QModelIndex at = List()->indexAt(List()->viewport()->mapFromGlobal(QPoint(x, y)));
        return at.isValid() ? child(at.row()) : nullptr;
    }
    // With no current row the index is -1, which child() turns into null.
    QAccessibleInterface* focusChild() const override {
        return List()->hasFocus() ? child(List()->currentRow()) : nullptr;
    }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation match) const override {
        return WithModelLabel(QAccessibleWidget::relations(match), m_hwnd, match);
    }

private:
    QListWidget* List() const { return static_cast<QListWidget*>(widget()); }
    HWND m_hwnd;
    mutable std::vector<QAccessible::Id> m_items;  // by row, made when first asked for
};

// Its chosen item is also its text (read-only, as a closed combo shows it): Qt's own combo
// box on this desktop is named by the item, which readers expect to read somewhere.
class ComboBox : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    ComboBox(QComboBox* combo, HWND hwnd) : QAccessibleWidget(combo, QAccessible::ComboBox), m_hwnd(hwnd) {}

    // Offers the text part of this object; every other kind of interface is left to the base
    // class.
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::TextInterface ? static_cast<QAccessibleTextInterface*>(this)
                                                  : QAccessibleWidget::interface_cast(type);
    }
    // Takes the characters from start up to, but not including, end.
    QString text(int start, int end) const override {
        return Combo()->currentText().mid(start, end - start);
    }
    int characterCount() const override { return static_cast<int>(Combo()->currentText().size()); }
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }

    // Its one child is the list it opens.
    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 ? QAccessible::queryAccessibleInterface(Combo()->view()) : nullptr;
    }
    // Comparing pointers is enough here, as Qt keeps one interface per object and child(0) returns
    // that same one.
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child != nullptr && child == this->child(0) ? 0 : -1;
    }
    QString text(QAccessible::Text kind) const override {
        return kind == QAccessible::Value ? Combo()->currentText() : QAccessibleWidget::text(kind);
    }
    // Whether the list is open is taken from the model's dropped flag, the same flag doAction uses
    // to choose its key. Once the window is gone the combo counts as closed.
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        state.expanded = IsWindow(m_hwnd) && m_hwnd->dropped;
        return state;
    }
    QStringList actionNames() const override {
        return QStringList{QAccessibleActionInterface::pressAction(),
                           QAccessibleActionInterface::showMenuAction()} +
               QAccessibleWidget::actionNames();
    }
    // Focusing is left to Qt; any other name opens or closes the list.
    void doAction(const QString& action) override {
        if (action == QAccessibleActionInterface::setFocusAction()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        if (!IsWindow(m_hwnd) || !Combo()->isEnabled()) {
            return;
        }
        // Both values are read before Act is called, so the key depends on the state at the time
        // of the press.
        const int id = m_hwnd->id;
        const bool open = m_hwnd->dropped;
        // PressKey names no control, so the combo gets the focus first. Escape then closes an open
        // list, and Alt+Down opens a closed one.
        Act([id, open](WindowOperator& op) {
            op.SetFocus(id);
            op.PressKey(open ? Key::Escape : Key::AltDown);
        });
    }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation match) const override {
        return WithModelLabel(QAccessibleWidget::relations(match), m_hwnd, match);
    }

private:
    QComboBox* Combo() const { return static_cast<QComboBox*>(widget()); }
    HWND m_hwnd;
};

// A check box whose toggle action is a click on the model's control, so the model sees the change
// as it would a person's click.
class CheckBox : public QAccessibleWidget {
public:
    CheckBox(QCheckBox* box, HWND hwnd) : QAccessibleWidget(box, QAccessible::CheckBox), m_hwnd(hwnd) {}

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = static_cast<QCheckBox*>(widget())->isChecked();
        return state;
    }
    QStringList actionNames() const override {
        return QStringList{QAccessibleActionInterface::toggleAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        if (action != QAccessibleActionInterface::toggleAction()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        // A disabled box ignores the toggle, as it would a click.
        if (IsWindow(m_hwnd) && widget()->isEnabled()) {
            const int id = m_hwnd->id;
            Act([id](WindowOperator& op) { op.Click(id); });
        }
    }
    // Only the toggle has a shortcut, and only if the control has an access key: 'R' gives Alt+R,
    // written the platform's way. The cast works for capital Latin letters and digits, whose
    // Qt::Key values equal their character codes.
    QStringList keyBindingsForAction(const QString& action) const override {
        const wchar_t key = IsWindow(m_hwnd) ? AccessKeyOf(m_hwnd) : 0;
        if (action != QAccessibleActionInterface::toggleAction() || key == 0) {
            return {};
        }
        return {QKeySequence(Qt::ALT | static_cast<Qt::Key>(key)).toString(QKeySequence::NativeText)};
    }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation match) const override {
        return WithFieldsNamed(QAccessibleWidget::relations(match), m_hwnd, match);
    }

private:
    HWND m_hwnd;
};

}  // namespace

// Returns null for objects it has no interface for. The lookup is made both ways, from object to
// window and back, so that only the very widget standing for the window is accepted, not another
// object that leads to the same window.
QAccessibleInterface* ControlInterface(QObject* object) {
    const WindowMirror& mirror = WindowMirror::Instance();
    HWND hwnd = mirror.WindowOf(object);
    if (hwnd == nullptr || mirror.WidgetOf(hwnd) != object) {
        return nullptr;
    }
    // Here and below, the widget's type and the model's class must both agree; the type makes the
    // cast valid, the class tells what the control is to the model.
    if (auto* list = qobject_cast<QListWidget*>(object); list != nullptr && hwnd->cls == WindowClass::ListBox) {
        return new ListBox(list, hwnd);
    }
    if (auto* combo = qobject_cast<QComboBox*>(object); combo != nullptr && hwnd->cls == WindowClass::ComboBox) {
        return new ComboBox(combo, hwnd);
    }
    // The button type is checked as well, so other kinds of button fall through to the null at the
    // end.
    if (auto* box = qobject_cast<QCheckBox*>(object); box != nullptr && ButtonTypeOf(hwnd) == ButtonType::CheckBox) {
        return new CheckBox(box, hwnd);
    }
    if (auto* line = qobject_cast<QLineEdit*>(object); line != nullptr && hwnd->cls == WindowClass::Edit) {
        return LineEditInterface(line, hwnd);
    }
    return nullptr;
}

}  // namespace view
