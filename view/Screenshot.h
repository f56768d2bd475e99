// Pictures of the model's windows as the view shows them.
#pragma once

#include <QImage>
#include <string>

#include "platform/afx/WindowModel.h"

namespace view {

// The top-level window with everything inside it, at the screen's device pixel ratio; a null
// image when the window is gone.
QImage Grab(HWND window);
// Writes Grab(window) as a PNG, whole or not at all; false with *error set.
bool WritePng(HWND window, const std::string& path, std::string* error);

}  // namespace view
