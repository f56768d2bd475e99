// Where the caret keys put the caret of an edit, on its text alone. Lines end at "\r\n", "\r"
// or "\n"; a "\r\n" pair is one step of the caret, never split.
#pragma once

#include <string>

#include "Keys.h"

// One step before (direction < 0) or after the caret: a "\r\n" pair is one step; at either end
// of the text the caret stays.
size_t CaretStep(const std::wstring& text, size_t caret, int direction);
// Ctrl+Left and Ctrl+Right: the start of the word before the caret, of the word after it (a
// word ends at a blank; blanks after a word belong to it); a line break is a step of its own.
size_t WordStep(const std::wstring& text, size_t caret, int direction);

// Home and End: the start and end of the caret's line (of the whole text, in a single-line
// edit). Up and Down in a multi-line edit: the caret's column on the line above or below, or
// that line's end when it is shorter; on the first line (the last) and in a single-line edit
// the caret stays. Other keys leave the caret where it is.
size_t CaretAfterKey(const std::wstring& text, size_t caret, bool multiLine, Key key);
