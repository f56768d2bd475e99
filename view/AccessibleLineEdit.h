// A single-line edit as a screen reader finds it: its text, caret and selection read from the
// widget (which mirrors the edit's window), read-only or editable, and the window the model
// says names it (labelled-by), so a field named by a check box is linked from both sides. A
// reader's changes (caret, selection, text) go to the model as a person's would. The text
// events stay the widget's own: they are sent for the edit's widget and reach the reader
// through this interface.
#pragma once

#include "platform/afx/WindowModel.h"

class QAccessibleInterface;
class QLineEdit;

namespace view {

// A new interface of `edit`, the widget of the edit window `hwnd`; the caller (Qt's factory)
// owns it.
QAccessibleInterface* LineEditInterface(QLineEdit* edit, HWND hwnd);

}  // namespace view
