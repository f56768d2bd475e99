#include "QuitWhenMapped.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWindow>
#include <cstdlib>
#include <cstring>

namespace view {
namespace {

constexpr const char* kVariable = "QDPROP_QUIT_WHEN_MAPPED";

class QuitFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = qobject_cast<QWindow*>(watched);
        if (event->type() == QEvent::Expose && window != nullptr && window->isTopLevel() &&
            window->isExposed()) {
            // Queued, so the window's first paint, which the expose itself runs, is done first;
            // exit, not quit, as it also ends a nested loop outside the application's exec().
            QCoreApplication* app = QCoreApplication::instance();
            app->removeEventFilter(this);
            QTimer::singleShot(0, app, [] { QCoreApplication::exit(0); });
        }
        return false;
    }
};

}  // namespace

void QuitWhenMappedIfAsked(QCoreApplication* app) {
    const char* value = std::getenv(kVariable);
    if (app == nullptr || value == nullptr || std::strcmp(value, "1") != 0) {
        return;
    }
    app->installEventFilter(new QuitFilter(app));
}

}  // namespace view
