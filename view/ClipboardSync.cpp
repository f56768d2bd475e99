#include "ClipboardSync.h"

#include <QApplication>
#include <QClipboard>

#include "EditText.h"
#include "platform/afx/Clipboard.h"

namespace view {

void KeepClipboardInStep(QApplication* app) {
    static bool started = false;
    if (started) {
        return;
    }
    started = true;
    QClipboard* system = QApplication::clipboard();
    const auto fromSystem = [system] { Clipboard::Instance().SetText(ModelText(system->text())); };
    QObject::connect(system, &QClipboard::dataChanged, app, fromSystem);
    fromSystem();
    // Each side takes only a text that differs from its own, so neither echoes the other.
    Clipboard::Instance().SetListener([system] {
        const QString text = ShownText(Clipboard::Instance().Text());
        if (system->text() != text) {
            system->setText(text);
        }
    });
}

}  // namespace view
