// A static that shows a value (SS_NOPREFIX) as a label whose selection is the model's: the
// mouse on it is routed to the model like an edit's, and the label draws the selection the
// model holds while the value has the focus.
#pragma once

#include <QPoint>

#include "platform/afx/WindowModel.h"

class QLabel;

namespace view {

// The position in the label's text nearest to `at` (in the label's coordinates), as the
// label lays its text out.
int LabelIndexAt(const QLabel* label, QPoint at);
// Draws the window's selection on its label, or none where the model hides it.
void ShowValueSelection(HWND hwnd, QLabel* label);

}  // namespace view
