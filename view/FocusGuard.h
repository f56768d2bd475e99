// Qt's keyboard focus is the model's: the widget of a control that takes the model's focus is
// focusable to Qt (a screen reader sees it so and can ask for it: Qt's set-focus action) but
// never takes the focus of its own accord, on a click or when a window is shown. A focus
// change Qt makes all the same becomes the model's: one that was asked for (a screen reader's
// "focus here", a click) is asked of the model through the operator, as every input is; any
// other (Qt moving on when the focused widget hides, a window activated) is undone. Either
// way the model's focused control ends with Qt's focus.
#pragma once

#include <Qt>

#include "platform/afx/WindowModel.h"

class QApplication;

namespace view {

// Tab focus for a control that takes the model's focus, no focus for the others.
Qt::FocusPolicy FocusPolicyOf(HWND control);

// Watches the focus of every widget of a model window, once per application.
void InstallFocusGuard(QApplication* app);

}  // namespace view
