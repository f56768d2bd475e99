// What a multi-line edit tells a screen reader of a change to its text. Qt's own text control
// hears only how many characters went, so it tells a removal as that many blanks (Backspace
// after "hi yo" heard as " "), and a line break as U+2029. Taken off the edit's document, the
// edit tells each change itself: the characters removed and inserted, "\n" for a line break.
#pragma once

class QPlainTextEdit;

namespace view {

// Call before each change to the edit's text: setting the text whole joins Qt's control to
// the document again. Where Qt's control is not found, its own telling stays.
void TellTextChangesOf(QPlainTextEdit* edit);

}  // namespace view
