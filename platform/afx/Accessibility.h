// The names a screen reader gives the controls of the window model.
#pragma once

#include <string>

#include "WindowModel.h"

// An edit, list or combo box is named by the static label right before it among its window's
// controls, as shown ("&" markers removed, a trailing ":" kept). Empty for other controls and
// when no label comes before it (another control in between that Tab stops at ends the
// search, so a label is never taken for the field after its own field).
std::wstring AccessibleName(HWND control);
