// Where the caret keys put the caret of an edit, on its text alone.
#pragma once

#include <string>

#include "WindowOperator.h"

// Home and End: the start and end of the caret's line (of the whole text, in a single-line
// edit). Up and Down in a multi-line edit: the caret's column on the line above or below, or
// that line's end when it is shorter; on the first line (the last) and in a single-line edit
// the caret stays. Lines end at "\r\n", "\r" or "\n". Other keys leave the caret where it is.
size_t CaretAfterKey(const std::wstring& text, size_t caret, bool multiLine, Key key);
