/*
 * Supplies Qt's accessibility layer with an interface for combo boxes that mirror a window of the
 * model. The factory is registered once; it declines any object that is not such a combo. The
 * interface keeps no copy of the choice: value, text and length are read from the live QComboBox
 * at each call, so they follow the current item. Apart from a press, which opens or closes the
 * popup, requests to move the caret or change the selection have no effect.
 */
#include "AccessibleComboBox.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>

#include "WindowMirror.h"

namespace view {
namespace {

// The chosen item is also the combo's text (read-only, as the text a closed combo shows),
// which every reader reads where another toolkit's combo box shows its choice.
class AccessibleComboBox : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit AccessibleComboBox(QComboBox* combo) : QAccessibleWidget(combo, QAccessible::ComboBox) {}

    // The cast to the text base matters: the result travels as void*, and with two base classes
    // the text part sits at another address than the object itself.
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::TextInterface ? static_cast<QAccessibleTextInterface*>(this)
                                                  : QAccessibleWidget::interface_cast(type);
    }

    int childCount() const override { return Combo()->view() != nullptr ? 1 : 0; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 && Combo()->view() != nullptr
                   ? QAccessible::queryAccessibleInterface(Combo()->view())
                   : nullptr;
    }
    // Compares the objects behind the interfaces, not the interface pointers, so whichever
    // interface stands for the view is recognised.
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child != nullptr && Combo()->view() != nullptr && child->object() == Combo()->view()
                   ? 0
                   : -1;
    }
    QString text(QAccessible::Text kind) const override {
        // The name is the widget's accessible name, which the mirror keeps the model's.
        return kind == QAccessible::Value ? Combo()->currentText() : QAccessibleWidget::text(kind);
    }
    QStringList actionNames() const override {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }
    // The reader's press opens or closes the list, as a click on the combo does.
    void doAction(const QString& action) override {
        // Names other than these two, such as the base class's focus action, keep Qt's handling.
        if (action != showMenuAction() && action != pressAction()) {
            QAccessibleWidget::doAction(action);
        } else if (Combo()->view() != nullptr && Combo()->view()->isVisible()) {
            Combo()->hidePopup();
        } else {
            Combo()->showPopup();
        }
    }

    // The end offset is exclusive: for "Harbour", 0 to 3 gives "Har".
    QString text(int start, int end) const override { return Combo()->currentText().mid(start, end - start); }
    int characterCount() const override { return static_cast<int>(Combo()->currentText().size()); }
    // The text cannot be edited here, so the caret stays at 0 and the selection is empty.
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
    // Reports one run without attributes over the whole text, whatever offset is asked for.
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }

private:
    QComboBox* Combo() const { return static_cast<QComboBox*>(object()); }
};

// A null result tells Qt that this factory has no interface for the object, so it goes on looking
// elsewhere.
QAccessibleInterface* ComboBoxFactory(const QString&, QObject* object) {
    auto* combo = qobject_cast<QComboBox*>(object);
    if (combo == nullptr || WindowMirror::Instance().WindowOf(combo) == nullptr) {
        return nullptr;
    }
    return new AccessibleComboBox(combo);
}

}  // namespace

// The initialiser of a function's static runs on the first call only, which is what makes repeated
// calls harmless.
void InstallAccessibleComboBoxes() {
    static const bool installed = [] {
        QAccessible::installFactory(ComboBoxFactory);
        return true;
    }();
    (void)installed;
}

}  // namespace view
