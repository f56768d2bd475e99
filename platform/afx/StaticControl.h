// The static class: a caption, or a value the person may select and copy (SS_NOPREFIX: the
// text is data, never a caption with an access key). A value takes the focus from a click and
// keeps a selection as an edit does (EM_SETSEL, EM_GETSEL, WM_COPY, with the edit's rules);
// Ctrl+A selects all of it and Ctrl+C copies the selection to the desktop's clipboard.
#pragma once

#include "Keys.h"
#include "WindowModel.h"

bool IsValueStatic(HWND hwnd);
LRESULT StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// A value's keys; a caption takes none.
bool StaticKey(HWND hwnd, Key key);
