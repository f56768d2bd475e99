// Qt tells a reader some changes that are none to it: a button's or group box's NameChanged
// when only the letter its caption underlines moved (the accessible name is the model's, set
// apart and told when it changes), a tab bar's own Focus when the focus goes to its current tab.
// Such an event is held back while Qt acts; every other goes on as it would.
#pragma once

#include <QAccessible>
#include <functional>

class QObject;

namespace view {

// Runs `action`, dropping the accessibility events of kind `type` that `object` sends
// meanwhile. Holds nest; the handler installed before (a test's) gets every other event.
void HoldingBack(const QObject* object, QAccessible::Event type,
                 const std::function<void()>& action);

}  // namespace view
