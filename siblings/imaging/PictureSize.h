// A picture's stored size, read from its file's header alone (no pixel is decoded): the frame
// header of a JPEG, the IHDR chunk of a PNG, the logical screen of a GIF, the first directory
// of a classic TIFF, the canvas of a WebP. Reads are bounds-checked and stop at the first scan,
// image data or directory.
#pragma once

#include <cstdint>
#include <optional>

#include "ByteCursor.h"
#include "ImageFormat.h"

struct PictureSize {
    int32_t width = 0;
    int32_t height = 0;
    friend bool operator==(const PictureSize&, const PictureSize&) = default;
};

// nullopt when the header does not tell (HEIF and PDF, which only their decoders read; a
// BigTIFF; a JPEG that gives its height after the first scan) or is damaged, or a side is not
// positive.
std::optional<PictureSize> PictureSizeOf(ImageFormat format, const ReadAt& read);
