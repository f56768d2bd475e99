#include "HeldBackEvents.h"

namespace view {
namespace {

struct Hold {
    const QObject* object;
    QAccessible::Event type;
    QAccessible::UpdateHandler previous;  // null: the platform's bridge
    Hold* outer;
};

Hold* g_hold = nullptr;  // the innermost hold

void PassOn(QAccessibleEvent* event) {
    Hold* hold = g_hold;
    if (event->object() == hold->object && event->type() == hold->type) {
        return;
    }
    // Told as it would be without this hold: to the handler before it, else to the bridge.
    g_hold = hold->outer;
    QAccessible::installUpdateHandler(hold->previous);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(PassOn);
    g_hold = hold;
}

}  // namespace

void HoldingBack(const QObject* object, QAccessible::Event type,
                 const std::function<void()>& action) {
    Hold hold{object, type, QAccessible::installUpdateHandler(PassOn), g_hold};
    g_hold = &hold;
    struct Release {
        Hold* hold;
        ~Release() {
            g_hold = hold->outer;
            QAccessible::installUpdateHandler(hold->previous);
        }
    } release{&hold};
    action();
}

}  // namespace view
