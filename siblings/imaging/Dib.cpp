/*
 * Allocates and frees the bitmaps; running out of memory comes back as null, not as an exception.
 */
#include "Dib.h"

#include <new>

HDIB ISM_CreateDIB(int width, int height) {
    // Multiplied in 64 bits: 65536 x 65536 would overflow an int.
    if (width <= 0 || height <= 0 || int64_t{width} * height > kMaxDibPixels) {
        return nullptr;
    }
    auto* dib = new (std::nothrow) HDIB__;
    if (dib == nullptr) {
        return nullptr;
    }
    dib->width = width;
    dib->height = height;
    try {
        dib->bits.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    } catch (const std::bad_alloc&) {
        delete dib;
        return nullptr;
    }
    return dib;
}

void ISM_DeleteDIB(HDIB dib) { delete dib; }
