#include "PreviewFit.h"

#include <cmath>

std::optional<PreviewFit> FitPreview(uint32_t pictureWidth, uint32_t pictureHeight,
                                     int frameWidth, int frameHeight) {
    if ((pictureWidth == 0 && pictureHeight == 0) || frameWidth <= 0 || frameHeight <= 0) {
        return std::nullopt;
    }
    const float rx = static_cast<float>(pictureWidth) / static_cast<float>(frameWidth);
    const float ry = static_cast<float>(pictureHeight) / static_cast<float>(frameHeight);
    PreviewFit fit;
    fit.fitWidth = ry < rx;
    const float scale = fit.fitWidth ? rx : ry;
    // Each quotient is at most the frame's side (up to rounding), so it fits an int.
    fit.width = static_cast<int>(std::trunc(static_cast<float>(pictureWidth) / scale));
    fit.height = static_cast<int>(std::trunc(static_cast<float>(pictureHeight) / scale));
    return fit;
}

CRect PreviewRect(const PreviewFit& fit, const CRect& frame) {
    CRect rect;
    if (fit.fitWidth) {
        rect.left = 0;
        rect.right = frame.right;
        rect.top = (frame.bottom - fit.height) / 2;
        rect.bottom = rect.top + fit.height;
    } else {
        rect.top = 0;
        rect.bottom = frame.bottom;
        rect.left = (frame.right - fit.width) / 2;
        rect.right = rect.left + fit.width;
    }
    return rect;
}
