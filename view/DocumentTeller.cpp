#include "DocumentTeller.h"

#include <QAccessible>
#include <QPlainTextEdit>
#include <QTextDocument>

#include "EditText.h"

namespace view {
namespace {

constexpr char kTellerName[] = "qdprop-document-teller";

// The document's text as a reader reads it by position: one character per position, a line
// break "\n" (toPlainText would also turn non-breaking spaces into blanks).
QString TextOf(const QTextDocument* document) {
    QString text = document->toRawText();
    for (QChar& c : text) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator) {
            c = u'\n';
        }
    }
    return text;
}

// Keeps the text last told and tells each change to it, as Qt would at the same moment (before
// the caret's move that the change causes).
class DocumentTeller : public QObject {
public:
    explicit DocumentTeller(QPlainTextEdit* edit) : QObject(edit), m_edit(edit), m_told(TextOf(edit->document())) {
        setObjectName(kTellerName);
        connect(edit->document(), &QTextDocument::contentsChange, this,
                [this](int from, int, int) { Tell(from); });
    }

private:
    void Tell(int from) {
        const QString now = TextOf(m_edit->document());
        const TextChange change = ChangeBetween(m_told, now, from);
        const QString removed = m_told.mid(change.at, change.removed);
        m_told = now;
        if (!QAccessible::isActive() || (removed.isEmpty() && change.inserted.isEmpty())) {
            return;  // no reader, or only a format changed
        }
        if (removed.isEmpty()) {
            QAccessibleTextInsertEvent event(m_edit, change.at, change.inserted);
            QAccessible::updateAccessibility(&event);
        } else if (change.inserted.isEmpty()) {
            QAccessibleTextRemoveEvent event(m_edit, change.at, removed);
            QAccessible::updateAccessibility(&event);
        } else {
            QAccessibleTextUpdateEvent event(m_edit, change.at, removed, change.inserted);
            QAccessible::updateAccessibility(&event);
        }
    }

    QPlainTextEdit* m_edit;
    QString m_told;
};

}  // namespace

void TellTextChangesOf(QPlainTextEdit* edit) {
    QTextDocument* document = edit->document();
    for (QObject* child : edit->children()) {
        // Qt's control tells nothing else from this signal.
        if (!child->inherits("QWidgetTextControl") ||
            !QObject::disconnect(document, &QTextDocument::contentsChange, child, nullptr)) {
            continue;
        }
        if (edit->findChild<QObject*>(kTellerName, Qt::FindDirectChildrenOnly) == nullptr) {
            new DocumentTeller(edit);
        }
    }
}

}  // namespace view
