// The preview's fit into its frame, free of any window: how large the reduced picture is and
// where it lies in the frame.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/afx/Rect.h"

struct PreviewFit {
    int width = 0;
    int height = 0;
    bool fitWidth = false;  // the width limits: the preview spans the frame's width
};

// The picture's sides over the frame's, in single precision; the larger ratio limits (the
// height on a tie), and both sides are divided by it (in double precision), truncated toward
// zero. nullopt when the
// picture has no size (both sides 0) or the frame is empty: there is nothing to fit.
std::optional<PreviewFit> FitPreview(uint32_t pictureWidth, uint32_t pictureHeight,
                                     int frameWidth, int frameHeight);

// The preview's rectangle in the frame (whose left and top are 0): spanning the limiting side,
// centred on the other with the halving truncated toward zero.
CRect PreviewRect(const PreviewFit& fit, const CRect& frame);
