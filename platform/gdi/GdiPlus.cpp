/*
 * Keeps decoded pictures as packed 24-bit pixels and draws them through StretchDIBits, so a
 * picture ends up as a bitmap record on the context's window. Images and graphics objects are made
 * by the create calls and belong to the caller until the matching dispose or delete call. Failures
 * come back as status codes, and bad arguments are turned down before anything is made or drawn.
 */
#include "GdiPlus.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#include "DeviceContext.h"

struct GpImage {
    INT width = 0;
    INT height = 0;
    std::vector<BYTE> pixels;  // rows of width * 3 bytes, top-down
};

struct GpGraphics {
    HDC dc = nullptr;
};

namespace {

// The largest image accepted: 2^28 pixels (16384 x 16384), well within memory and int ranges.
constexpr int64_t kMaxPixels = int64_t{1} << 28;

LONG Round(REAL v) { return static_cast<LONG>(std::lround(v)); }

}  // namespace

GpStatus GdipCreateBitmapFromScan0(INT width, INT height, INT stride, PixelFormat format,
                                   const BYTE* scan0, GpImage** image) {
    // The product is taken in 64 bits because two large ints would overflow. The pixel limit is
    // tested before the stride, which keeps width * 3 within an int.
    if (image == nullptr || scan0 == nullptr || format != PixelFormat24bppRGB || width <= 0 ||
        height <= 0 || int64_t{width} * height > kMaxPixels || stride < width * 3) {
        return InvalidParameter;
    }
    auto* made = new (std::nothrow) GpImage;
    if (made == nullptr) {
        return OutOfMemory;
    }
    made->width = width;
    made->height = height;
    const size_t row = static_cast<size_t>(width) * 3;
    made->pixels.resize(row * static_cast<size_t>(height));
    for (INT y = 0; y < height; ++y) {
        // Copying row by row drops the source's padding: at width 2 and stride 8, 6 bytes are kept
        // and 2 skipped. StretchDIBits relies on packed rows.
        std::memcpy(made->pixels.data() + row * static_cast<size_t>(y),
                    scan0 + static_cast<size_t>(stride) * static_cast<size_t>(y), row);
    }
    *image = made;
    return Ok;
}

GpStatus GdipDisposeImage(GpImage* image) {
    if (image == nullptr) {
        return InvalidParameter;
    }
    delete image;
    return Ok;
}

GpStatus GdipGetImageWidth(GpImage* image, UINT* width) {
    if (image == nullptr || width == nullptr) {
        return InvalidParameter;
    }
    *width = static_cast<UINT>(image->width);
    return Ok;
}

GpStatus GdipGetImageHeight(GpImage* image, UINT* height) {
    if (image == nullptr || height == nullptr) {
        return InvalidParameter;
    }
    *height = static_cast<UINT>(image->height);
    return Ok;
}

GpStatus GdipCreateFromHDC(HDC dc, GpGraphics** graphics) {
    if (dc == nullptr || graphics == nullptr) {
        return InvalidParameter;
    }
    *graphics = new GpGraphics{dc};
    return Ok;
}

GpStatus GdipDeleteGraphics(GpGraphics* graphics) {
    if (graphics == nullptr) {
        return InvalidParameter;
    }
    delete graphics;
    return Ok;
}

GpStatus GdipDrawImageRect(GpGraphics* graphics, GpImage* image, REAL x, REAL y, REAL width,
                           REAL height) {
    if (graphics == nullptr || image == nullptr || !std::isfinite(x) || !std::isfinite(y) ||
        !std::isfinite(width) || !std::isfinite(height)) {
        return InvalidParameter;
    }
    // A quarter of the int range leaves room for x + width and for the differences of the rounded
    // edges.
    constexpr REAL kLimit = static_cast<REAL>(std::numeric_limits<int>::max() / 4);
    if (std::fabs(x) > kLimit || std::fabs(y) > kLimit || std::fabs(width) > kLimit ||
        std::fabs(height) > kLimit) {
        return InvalidParameter;
    }
    BITMAPINFOHEADER info;
    info.biWidth = image->width;
    info.biHeight = image->height;
    // Edges are rounded, not sizes, so pictures sharing an edge meet without a gap. With x and
    // width both 1.4, the edges are 1 and 3 and the drawn width is 2.
    const LONG left = Round(x);
    const LONG top = Round(y);
    const int drawn = StretchDIBits(graphics->dc, left, top, Round(x + width) - left,
                                    Round(y + height) - top, 0, 0, image->width, image->height,
                                    image->pixels.data(), &info, DIB_RGB_COLORS, SRCCOPY);
    return drawn != 0 ? Ok : GenericError;
}
