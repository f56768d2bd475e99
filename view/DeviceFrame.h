// The frame of a scroll area (a multi-line edit, a list) drawn by the style on whole device
// pixels. Qt's own frame of a scroll area lands on half a device pixel at a fractional scale
// (1.25, 1.5, 1.75), and the viewport, rounded the other way, covers one side or more of it;
// this frame is drawn above the viewport instead, with the painter in device pixels there, so
// every side shows at every scale. An edit's frame is the one the style draws for a line edit,
// its focus included, so that a focused multi-line edit shows the focus as a line edit does.
#pragma once

class QAbstractScrollArea;

namespace view {

enum class FrameLook { Edit, List };

// Replaces the area's own frame with one drawn as said; the frame follows the area's size,
// focus, enabled state and palette.
void DrawFrameOnDevicePixels(QAbstractScrollArea* area, FrameLook look);

}  // namespace view
