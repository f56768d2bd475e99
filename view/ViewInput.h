// A person's input on the view's widgets goes to the model, never into the widget first: keys
// and the routed mouse input are taken before Qt handles them and become window-operator
// calls (PressKey, PressMnemonic, Insert, SetSelection, Select, ShowPage, ...); the widget
// then changes only because the model told the mirror so.
#pragma once

#include <functional>

#include "platform/afx/WindowOperator.h"

class QApplication;
class QWidget;

namespace view {

// Runs an action on the modal window on top; one the model refuses (a disabled control, a
// read-only edit) is a beep. Afterwards the nested loops of windows that ended return.
void Act(const std::function<void(WindowOperator&)>& action);

// Parts of widgets whose mouse presses are the model's: a press on a list row selects it, on a
// tab shows its page, in an edit places the caret (a drag selects).
enum class MouseRoute { List, Tree, Tabs, LineEdit, TextEdit, Swallow };
void RouteMouse(QWidget* part, MouseRoute route);

// Takes keys and routed mouse input of every widget of a model window, once per application.
void InstallInputRouter(QApplication* app);

}  // namespace view
