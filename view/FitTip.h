// The tooltip of a control whose text does not fit it (a long path in a read-only edit, a long
// caption): the whole text; empty when it fits, so that a control whose text shows whole has
// no tooltip.
#pragma once

#include <QString>

#include "platform/afx/WindowModel.h"

class QWidget;

namespace view {

QString TipForCutText(HWND hwnd, const QWidget* widget);

}  // namespace view
