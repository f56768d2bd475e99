// A message box's icon: a picture in the box's top left corner that a screen reader reads as
// an image named by what it means ("Warning"), as the toolkit's own message boxes show it.
#pragma once

#include "platform/afx/WindowModel.h"

class QWidget;

namespace view {

// Adds the icon the box's style asks for to its widget; a box without one gets none.
void AddMessageIcon(HWND box, QWidget* widget);

}  // namespace view
