#include "EditSync.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <algorithm>

#include "DocumentTeller.h"
#include "EditText.h"
#include "platform/afx/WindowClasses.h"

namespace view {
namespace {

// A line edit and a plain text edit, synced by one rule through their own calls.
struct EditWidget {
    QString (*text)(QWidget*);
    int (*selectionStart)(QWidget*);  // the caret where nothing is selected
    void (*replace)(QWidget*, const TextChange&);
    void (*setText)(QWidget*, const QString&);
    void (*setReadOnly)(QWidget*, bool);
    void (*select)(QWidget*, int anchor, int caret);  // shown positions
};

// A read-only edit shows the dialog's face behind its text, as the system's does. Without the
// focus an edit draws its selection as plain text, as the system's edits hide theirs (one with
// ES_NOHIDESEL shows it): only the drawing hides it, the selection stays the model's, which a
// reader reads.
void ShowLook(QWidget* edit, bool readOnly, bool selectionShown) {
    const QPalette own = QApplication::palette(edit);
    const QBrush base = readOnly ? edit->parentWidget()->palette().window() : own.base();
    QPalette palette = edit->palette();
    palette.setBrush(QPalette::Base, base);
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const QPalette::ColorRole ink = selectionShown ? QPalette::HighlightedText : QPalette::Text;
        palette.setBrush(group, QPalette::Highlight,
                         selectionShown ? own.brush(group, QPalette::Highlight) : base);
        palette.setBrush(group, QPalette::HighlightedText, own.brush(group, ink));
    }
    edit->setPalette(palette);
}

void Sync(HWND hwnd, QWidget* widget, const EditWidget& edit) {
    const QString text = ShownText(hwnd->text);
    if (const QString shown = edit.text(widget); shown != text) {
        const int latest = std::min(edit.selectionStart(widget),
                                    ShownIndex(hwnd->text, std::min(hwnd->anchor, hwnd->caret)));
        edit.replace(widget, ChangeBetween(shown, text, latest));
        if (edit.text(widget) != text) {
            edit.setText(widget, text);  // whatever the widget would not take as an edit
        }
    }
    const bool readOnly = (hwnd->style & ES_READONLY) != 0;
    edit.setReadOnly(widget, readOnly);
    ShowLook(widget, readOnly, IsSelectionShown(hwnd));
    edit.select(widget, ShownIndex(hwnd->text, hwnd->anchor), ShownIndex(hwnd->text, hwnd->caret));
}

// The line edit removes what its caret or selection already marks as Backspace, Delete or
// typing over a selection would, without selecting it first.
void ReplaceInLine(QWidget* widget, const TextChange& change) {
    auto* edit = static_cast<QLineEdit*>(widget);
    const int end = change.at + change.removed;
    const bool selected = edit->hasSelectedText();
    if (change.removed == 0) {
        if (selected || edit->cursorPosition() != change.at) {
            edit->setCursorPosition(change.at);
        }
    } else if (!selected && change.removed == 1 && edit->cursorPosition() == end) {
        edit->backspace();
    } else if (!selected && change.removed == 1 && edit->cursorPosition() == change.at) {
        edit->del();
    } else if (!selected || edit->selectionStart() != change.at ||
               edit->selectionLength() != change.removed) {
        edit->setSelection(change.at, change.removed);
    }
    if (edit->hasSelectedText() && change.inserted.isEmpty()) {
        edit->del();
    } else if (!change.inserted.isEmpty()) {
        edit->insert(change.inserted);
    }
}

void ReplaceInPlainText(QWidget* widget, const TextChange& change) {
    QTextCursor cursor(static_cast<QPlainTextEdit*>(widget)->document());
    cursor.setPosition(change.at);
    cursor.setPosition(change.at + change.removed, QTextCursor::KeepAnchor);
    cursor.insertText(change.inserted);
}

}  // namespace

void SyncLineEdit(HWND hwnd, QLineEdit* edit) {
    static const EditWidget kLine = {
        [](QWidget* w) { return static_cast<QLineEdit*>(w)->text(); },
        [](QWidget* w) {
            auto* edit = static_cast<QLineEdit*>(w);
            return edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
        },
        ReplaceInLine,
        [](QWidget* w, const QString& t) { static_cast<QLineEdit*>(w)->setText(t); },
        [](QWidget* w, bool r) { static_cast<QLineEdit*>(w)->setReadOnly(r); },
        [](QWidget* w, int anchor, int caret) {
            auto* edit = static_cast<QLineEdit*>(w);
            if (anchor == caret) {
                edit->setCursorPosition(caret);
            } else {
                edit->setSelection(anchor, caret - anchor);  // the caret where the model has it
            }
        },
    };
    Sync(hwnd, edit, kLine);
}

void SyncPlainTextEdit(HWND hwnd, QPlainTextEdit* edit) {
    static const EditWidget kPlainText = {
        [](QWidget* w) { return static_cast<QPlainTextEdit*>(w)->toPlainText(); },
        [](QWidget* w) { return static_cast<QPlainTextEdit*>(w)->textCursor().selectionStart(); },
        ReplaceInPlainText,
        [](QWidget* w, const QString& t) { static_cast<QPlainTextEdit*>(w)->setPlainText(t); },
        [](QWidget* w, bool r) { static_cast<QPlainTextEdit*>(w)->setReadOnly(r); },
        [](QWidget* w, int anchor, int caret) {
            auto* edit = static_cast<QPlainTextEdit*>(w);
            QTextCursor cursor = edit->textCursor();
            if (cursor.anchor() == anchor && cursor.position() == caret) {
                return;  // set again, the caret would be told to have moved
            }
            cursor.setPosition(anchor);
            cursor.setPosition(caret, QTextCursor::KeepAnchor);
            edit->setTextCursor(cursor);
        },
    };
    TellTextChangesOf(edit);
    Sync(hwnd, edit, kPlainText);
}

}  // namespace view
