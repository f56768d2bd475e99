// The names and roles a screen reader gives the windows of the model.
#pragma once

#include <string>

#include "WindowClasses.h"

// What a screen reader calls the window (its class's role).
AccessibleRole AccessibleRoleOf(HWND control);
// An edit, list or combo box is named by the static label right before it among its window's
// controls, as shown ("&" markers removed, a trailing ":" kept). Empty for other controls and
// when no label comes before it (another control in between that Tab stops at ends the
// search, so a label is never taken for the field after its own field).
std::wstring AccessibleName(HWND control);
