// The one table from a window of the model to its widget: each row says which windows it
// takes, makes the widget (wiring the person's input to the window operator), brings the
// widget's text, state and items up to the model's, and says what the mouse on the widget's
// routed part means. Geometry, visibility, enabled state and the accessible name are the
// mirror's, the same for every row. A new window class is one row here.
#pragma once

#include <QPoint>
#include <QRect>
#include <QWidget>
#include <functional>

#include "platform/afx/WindowOperator.h"

namespace view {

// Runs a person's action on the modal window on top: the agent's Act, which the mirror hands
// to every row, so that the widgets need not know who runs their actions.
using ActFunction = void (*)(const std::function<void(WindowOperator&)>& action);

// The mouse on a widget's routed part, as the input router hands it to the widget's row.
struct MouseInput {
    enum class Kind { Press, DoubleClick, Drag, Release, OtherButton, Wheel };
    Kind kind;
    QPoint at;  // in the part's coordinates
};

struct WidgetKind {
    const char* name;
    bool (*takes)(HWND hwnd);
    QWidget* (*create)(HWND hwnd, QWidget* parent, ActFunction act);
    void (*sync)(HWND hwnd, QWidget* widget);
    // Where the widget stands in its parent; null: the model's rectangle.
    QRect (*geometry)(HWND hwnd) = nullptr;
    // What the mouse on the part the row routed means (an action run through `act`); true
    // when the model took the input, so that the widget never sees it. Null: nothing routed.
    bool (*mouse)(HWND hwnd, QWidget* part, const MouseInput& input, ActFunction act) = nullptr;
    // How the widget takes Qt's focus when its window takes the model's; null: setFocus.
    void (*focus)(QWidget* widget) = nullptr;
};

// The first row that takes the window; every window has one.
const WidgetKind& KindOf(HWND hwnd);
// The model's rectangle of the window, in its parent's client coordinates.
QRect ModelRect(HWND hwnd);
// Marks the part of a widget whose mouse input is the model's: the input router hands it to
// the row's mouse column.
void RouteMouse(QWidget* part);
// Whether the row of the part's window routed the part's mouse input to its mouse column.
bool IsMouseRouted(const QObject* part);

}  // namespace view
