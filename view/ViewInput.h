// A person's input on the view's widgets goes to the model, never into the widget first: keys
// are taken before Qt handles them and become the model's keys (WindowOperator::PressKey,
// PressMnemonic, Insert for typed text); the mouse on a part that the widget table routed goes
// to that row's mouse column. The widget then changes only because the model told the mirror
// so. What a key does (caret, selection, clipboard, lists, Tab, Enter) is the model's alone.
#pragma once

#include <optional>

#include "platform/afx/Keys.h"

class QApplication;
class QKeyEvent;

namespace view {

// The model's key for a key press, or none (a typed letter, Alt with a letter, a key the
// model has no use for).
std::optional<Key> ModelKey(const QKeyEvent& event);

// Takes keys and routed mouse input of every widget of a model window, once per application.
void InstallInputRouter(QApplication* app);

}  // namespace view
