// What a screen reader gets of the windows of the model: roles, names, and which label names a
// field. One rule in one home, so dumps, tests and the view say the same.
#pragma once

#include <string>

#include "WindowClasses.h"

// What a screen reader calls the window (its class's role).
AccessibleRole AccessibleRoleOf(HWND control);
// The window that names a field (an edit, list, combo box or date picker): the label right
// before it among its window's controls; else the label beside it on its row or right above
// it, or the check box that governs it (the tab stop right before it); else the group box
// around it. Null for other controls and when none is found.
HWND LabelOf(HWND control);
// The group box whose frame holds the control (the smallest of its window's), or null.
HWND GroupOf(HWND control);
// The control's name, as shown ("&" markers removed): a caption's own text; a sheet's tabs none
// (a reader is told the current tab when they take the focus), each page its tab's text; a
// field's label (LabelOf), else, for the one text box of a page or dialog, the window's
// caption. A button whose name another button of the same window has too says which field it
// serves: "Author: +/-" for the "+/-" after the field that "Author :" names. Empty when nothing
// names it.
std::wstring AccessibleName(HWND control);
enum class MessageIcon { None, Error, Question, Warning, Information };
// The icon a message box shows (its MB_ICON style bits); None for other windows.
MessageIcon MessageIconOf(HWND window);
// What the icon means, the name a reader gives its picture ("Warning"); empty for None.
std::wstring MessageIconName(MessageIcon icon);
