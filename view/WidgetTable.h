// The one table from a window of the model to its widget: each row says which windows it
// takes, makes the widget (wiring the person's input to the window operator), and brings the
// widget's text, state and items up to the model's. Geometry, visibility, enabled state and
// the accessible name are the mirror's, the same for every row.
#pragma once

#include <QRect>
#include <QWidget>

#include "platform/afx/WindowModel.h"

namespace view {

struct WidgetKind {
    const char* name;
    bool (*takes)(HWND hwnd);
    QWidget* (*create)(HWND hwnd, QWidget* parent);
    void (*sync)(HWND hwnd, QWidget* widget);
    // Where the widget stands in its parent; null: the model's rectangle.
    QRect (*geometry)(HWND hwnd);
};

// The first row that takes the window; every window has one.
const WidgetKind& KindOf(HWND hwnd);
// The model's rectangle of the window, in its parent's client coordinates.
QRect ModelRect(HWND hwnd);

}  // namespace view
