// The device-independent bitmaps of the imaging library: a header (width, height, bits per
// pixel) and 24-bit pixels, rows top-down, each row width * 3 bytes of red, green, blue.
// A bitmap is made and released only by the imaging library (ISM_CreateDIB, ISM_DeleteDIB);
// whoever receives one from an ISM_ call that makes it owns it (see ImageOps.h).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/win32/WinTypes.h"

struct HDIB__ {
    int32_t width = 0;
    int32_t height = 0;
    uint16_t bitCount = 24;
    std::vector<uint8_t> bits;
};

// The largest bitmap made: 2^28 pixels, so that sizes and byte counts stay within range.
constexpr int64_t kMaxDibPixels = int64_t{1} << 28;

// A bitmap of width x height, black; null when a side is not positive or it is too large.
HDIB ISM_CreateDIB(int width, int height);
// Releases a bitmap made by the imaging library; null does nothing.
void ISM_DeleteDIB(HDIB dib);
