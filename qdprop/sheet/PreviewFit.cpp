#include "PreviewFit.h"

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
    // The ratio is held in single precision, the quotient taken in double: a float quotient
    // would round 1600 / (1600 / 70.0f) up to 70, where the picture's 69.99999... truncates
    // to 69. Each quotient is at most the frame's side, so it fits an int.
    fit.width = static_cast<int>(static_cast<double>(pictureWidth) / static_cast<double>(scale));
    fit.height = static_cast<int>(static_cast<double>(pictureHeight) / static_cast<double>(scale));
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
