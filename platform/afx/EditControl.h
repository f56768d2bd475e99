// The edit class: its text, selection and caret, and every key a person has on it.
#pragma once

#include "Keys.h"
#include "WindowModel.h"

// EM_SETSEL puts the anchor at wParam and the caret at lParam, each clamped to the text (-1 as
// the start drops the selection and keeps the caret; -1 as the end means the end of the text);
// EM_GETSEL answers the selection's start and end in order. EM_REPLACESEL types over the
// selection and puts the caret after what it typed; WM_SETTEXT and EM_REPLACESEL tell the
// parent EN_CHANGE. WM_COPY puts the selection on the desktop's clipboard, WM_CUT and WM_CLEAR
// take it out, WM_PASTE types the clipboard's text over it (its first line, in a single-line
// edit); a read-only edit is only copied from. WM_SETFOCUS and WM_KILLFOCUS tell the observers
// that the selection shows or hides (IsSelectionShown in WindowClasses.h).
LRESULT EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// The edit's keys (Keys.h); false for a key the edit leaves to the dialog.
bool EditKey(HWND hwnd, Key key);
// Types at the caret as a person does: over the selection, a single-line edit taking the text
// up to its first line break.
void TypeAtCaret(HWND hwnd, const std::wstring& text);
