// An edit's widget brought up to its window: text, read-only look, caret and selection. The
// text changes by the least edit (the characters a key inserted or removed) through the
// widget's own editing calls, so that the widget tells a screen reader just that part, as it
// does of typing; the caret and selection then move to the model's, which the widget tells
// too. A multi-line edit tells the characters themselves (DocumentTeller.h).
#pragma once

#include "platform/afx/WindowModel.h"

class QLineEdit;
class QPlainTextEdit;

namespace view {

void SyncLineEdit(HWND hwnd, QLineEdit* edit);
void SyncPlainTextEdit(HWND hwnd, QPlainTextEdit* edit);

}  // namespace view
