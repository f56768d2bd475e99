#include "AccessibleLineEdit.h"

#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QLineEdit>
#include <functional>

#include "AccessibleRelations.h"
#include "EditText.h"
#include "ViewAgent.h"

namespace view {
namespace {

class LineEdit : public QAccessibleWidget,
                 public QAccessibleTextInterface,
                 public QAccessibleEditableTextInterface {
public:
    LineEdit(QLineEdit* edit, HWND hwnd) : QAccessibleWidget(edit, QAccessible::EditableText), m_hwnd(hwnd) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        switch (type) {
            case QAccessible::TextInterface:
                return static_cast<QAccessibleTextInterface*>(this);
            case QAccessible::EditableTextInterface:
                return static_cast<QAccessibleEditableTextInterface*>(this);
            default:
                return QAccessibleWidget::interface_cast(type);
        }
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = Edit()->isReadOnly();
        state.editable = !state.readOnly;
        state.passwordEdit = Edit()->echoMode() != QLineEdit::Normal;
        state.selectableText = true;
        return state;
    }
    QString text(QAccessible::Text kind) const override {
        return kind == QAccessible::Value ? ReadableText() : QAccessibleWidget::text(kind);
    }
    // The value a reader sets is typed, as a script's `type` does; the name stays the model's.
    void setText(QAccessible::Text kind, const QString& text) override {
        if (kind == QAccessible::Value) {
            const std::wstring typed = text.toStdWString();
            InModel([typed](WindowOperator& op, int id, const std::wstring&) { op.Type(id, typed); });
        }
    }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation match) const override {
        return WithModelLabel(QAccessibleWidget::relations(match), m_hwnd, match);
    }

    // --- the text, caret and selection as the widget shows them

    QString text(int start, int end) const override { return ReadableText().mid(start, end - start); }
    int characterCount() const override { return static_cast<int>(Edit()->text().size()); }
    int cursorPosition() const override { return Edit()->cursorPosition(); }
    int selectionCount() const override { return Edit()->hasSelectedText() ? 1 : 0; }
    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        if (index == 0 && Edit()->hasSelectedText()) {
            *start = Edit()->selectionStart();
            *end = Edit()->selectionEnd();
        }
    }
    // The caret stands in the middle of the rectangle the edit gives input methods; a
    // character's place is the caret's, moved by the width of the text between them.
    QRect characterRect(int offset) const override {
        const QString shown = Edit()->displayText();
        if (offset < 0 || offset >= shown.size()) {
            return {};
        }
        const QFontMetrics metrics(Edit()->font());
        const QRect caret = Edit()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const int x = caret.center().x() + metrics.horizontalAdvance(shown.left(offset)) -
                      metrics.horizontalAdvance(shown.left(Edit()->cursorPosition()));
        const QRect at(x, caret.top(), metrics.horizontalAdvance(shown.mid(offset, 1)), metrics.height());
        return {Edit()->mapToGlobal(at.topLeft()), at.size()};
    }
    int offsetAtPoint(const QPoint& point) const override {
        return Edit()->cursorPositionAt(Edit()->mapFromGlobal(point));
    }
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }
    // The edit keeps the model's caret in view; showing another part would mean moving it.
    void scrollToSubstring(int, int) override {}

    // --- a reader's changes, made in the model

    void setCursorPosition(int position) override { Select(position, position); }
    void setSelection(int index, int start, int end) override {
        if (index == 0) {
            Select(start, end);
        }
    }
    void addSelection(int start, int end) override { Select(start, end); }
    void removeSelection(int index) override {
        if (index == 0) {
            setCursorPosition(Edit()->cursorPosition());
        }
    }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void deleteText(int start, int end) override { replaceText(start, end, QString()); }
    void replaceText(int start, int end, const QString& text) override {
        const std::wstring typed = text.toStdWString();
        InModel([start, end, typed](WindowOperator& op, int id, const std::wstring& modelText) {
            op.SetSelection(id, ModelIndex(modelText, start), ModelIndex(modelText, end));
            op.Insert(id, typed);
        });
    }

private:
    QLineEdit* Edit() const { return static_cast<QLineEdit*>(widget()); }
    // A hidden password is never read out.
    QString ReadableText() const {
        return Edit()->echoMode() == QLineEdit::Normal ? Edit()->text() : QString();
    }
    void Select(int anchor, int caret) const {
        InModel([anchor, caret](WindowOperator& op, int id, const std::wstring& modelText) {
            op.SetSelection(id, ModelIndex(modelText, anchor), ModelIndex(modelText, caret));
        });
    }
    // Runs `action` with the edit's id and model text while the edit is in the window on top
    // (a window behind a modal one may hold another control of that id).
    void InModel(const std::function<void(WindowOperator&, int, const std::wstring&)>& action) const {
        if (!IsWindow(m_hwnd)) {
            return;
        }
        HWND hwnd = m_hwnd;
        Act([&](WindowOperator& op) {
            if (op.Find(hwnd->id) == hwnd) {
                action(op, hwnd->id, hwnd->text);
            }
        });
    }

    HWND m_hwnd;
};

}  // namespace

QAccessibleInterface* LineEditInterface(QLineEdit* edit, HWND hwnd) { return new LineEdit(edit, hwnd); }

}  // namespace view
