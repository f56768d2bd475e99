/*
 * Builds a gradient with libvips, stamps it with a resolution and optional orientation, and saves
 * it in the requested format. WritePicture starts the library, then passes the image through a
 * chain of owning pointers, each step replacing the last. The savers need a resolution to write,
 * so a picture meant to have none is saved with a placeholder, and StripJfifDensity then edits the
 * finished JPEG's bytes.
 */
#include "support/PictureFiles.h"

#include <vips/vips.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "siblings/imaging/VipsRuntime.h"

namespace {

constexpr double kMillimetresPerInch = 25.4;

// A VipsImage is a reference-counted GObject, so it is released by dropping a reference, not by
// delete.
struct Unref {
    void operator()(VipsImage* image) const {
        if (image != nullptr) {
            g_object_unref(image);
        }
    }
};
using ImagePtr = std::unique_ptr<VipsImage, Unref>;

// Red rises to the right, green downwards: a picture whose halves differ.
ImagePtr Gradient(int width, int height, int bands) {
    VipsImage* x = nullptr;
    if (vips_xyz(&x, width, height, nullptr) != 0) {
        return nullptr;
    }
    // Each raw result goes straight into an owner, so early returns release it. libvips images
    // hold references to their inputs, so intermediates may be dropped while a later image still
    // depends on them.
    ImagePtr xy(x);
    VipsImage* out = nullptr;
    // One factor for each of the two coordinate bands. At width 64 the last column is 63, giving
    // 63 * 255 / 64, about 251, so values stay below 255.
    const double scale[] = {255.0 / width, 255.0 / height};
    const double offset[] = {0, 0};
    if (vips_linear(xy.get(), &out, scale, offset, 2, "uchar", TRUE, nullptr) != 0) {
        return nullptr;
    }
    ImagePtr rg(out);
    VipsImage* blue = nullptr;
    if (vips_black(&blue, width, height, nullptr) != 0) {
        return nullptr;
    }
    ImagePtr b(blue);
    VipsImage* cast = nullptr;
    vips_cast_uchar(b.get(), &cast, nullptr);
    b.reset(cast);
    VipsImage* joined[] = {rg.get(), b.get()};
    if (vips_bandjoin(joined, &out, 2, nullptr) != 0) {
        return nullptr;
    }
    ImagePtr rgb(out);
    // Band 0 is the red ramp, so a grey picture varies from left to right only.
    if (bands == 1) {
        if (vips_extract_band(rgb.get(), &out, 0, nullptr) != 0) {
            return nullptr;
        }
        rgb.reset(out);
    }
    return rgb;
}

// Rewrites the JFIF segment, when there is one, to state an aspect ratio only: no resolution.
bool StripJfifDensity(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    // The scan starts after the two-byte JPEG start marker. From a match at i, the name is at i +
    // 4, the units at i + 11 and the two big-endian densities at i + 12 and i + 14. A segment
    // directly after the marker has i = 2, so its units byte is at offset 13. Without a match the
    // file is left alone and the result is still true.
    for (size_t i = 2; i + 18 < bytes.size(); ++i) {
        if (static_cast<unsigned char>(bytes[i]) == 0xFF &&
            static_cast<unsigned char>(bytes[i + 1]) == 0xE0 &&
            std::memcmp(&bytes[i + 4], "JFIF\0", 5) == 0) {
            bytes[i + 11] = 0;                       // units: aspect ratio only
            bytes[i + 12] = 0, bytes[i + 13] = 1;    // 1:1
            bytes[i + 14] = 0, bytes[i + 15] = 1;
            std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            return true;
        }
    }
    return true;
}

}  // namespace

bool WritePicture(const std::string& path, const PictureSpec& layout) {
    if (!imaging::StartVips()) {
        return false;
    }
    const bool grey = layout.format == PictureFormat::GreyTiff;
    ImagePtr image = Gradient(layout.width, layout.height, grey ? 1 : 3);
    if (!image) {
        return false;
    }
    if (layout.format == PictureFormat::MultiPageTiff) {
        // A second, larger page below the first: only the first is the picture.
        VipsImage* pages = nullptr;
        ImagePtr second = Gradient(layout.width, layout.height, 3);
        // Stacked in one column, two pages of height 48 make an image 96 high; page-height 48 then
        // tells the TIFF writer where to cut it.
        VipsImage* both[] = {image.get(), second.get()};
        if (vips_arrayjoin(both, &pages, 2, "across", 1, nullptr) != 0) {
            return false;
        }
        image.reset(pages);
        // Metadata is set on a private copy, since libvips may share an operation's result with
        // other users.
        VipsImage* copy = nullptr;
        vips_copy(image.get(), &copy, nullptr);
        image.reset(copy);
        vips_image_set_int(image.get(), "page-height", layout.height);
    }
    // The image library keeps resolution in pixels per millimetre.
    const double ppmm = layout.dpi.value_or(72.0) / kMillimetresPerInch;
    VipsImage* resolved = nullptr;
    if (vips_copy(image.get(), &resolved, "xres", ppmm, "yres", ppmm, nullptr) != 0) {
        return false;
    }
    image.reset(resolved);
    if (layout.orientation != 0) {
        vips_image_set_int(image.get(), VIPS_META_ORIENTATION, layout.orientation);
    }
    // Stays -1, and so counts as a failure, if no case matches the format.
    int r = -1;
    switch (layout.format) {
        case PictureFormat::Jpeg:
            // Without a resolution, strip also keeps metadata such as Exif out of the file; the
            // JFIF density is handled after saving.
            r = vips_jpegsave(image.get(), path.c_str(), "Q", 90, "strip", !layout.dpi, nullptr);
            break;
        case PictureFormat::ProgressiveJpeg:
            r = vips_jpegsave(image.get(), path.c_str(), "Q", 90, "interlace", TRUE, "strip",
                              !layout.dpi, nullptr);
            break;
        case PictureFormat::Tiff:
        case PictureFormat::GreyTiff:
        case PictureFormat::MultiPageTiff:
            r = vips_tiffsave(image.get(), path.c_str(), "compression", VIPS_FOREIGN_TIFF_COMPRESSION_LZW,
                              nullptr);
            break;
        case PictureFormat::Png:
            r = vips_pngsave(image.get(), path.c_str(), "compression", 1, nullptr);
            break;
    }
    if (r != 0) {
        // Empties the library's error buffer, so this message does not turn up in a later
        // failure's text.
        vips_error_clear();
        return false;
    }
    if (!layout.dpi) {
        // Every format here states a resolution when written; take it out again.
        switch (layout.format) {
            case PictureFormat::Jpeg:
            case PictureFormat::ProgressiveJpeg:
                return StripJfifDensity(path);
            case PictureFormat::Tiff:
            case PictureFormat::GreyTiff:
            case PictureFormat::MultiPageTiff:
            case PictureFormat::Png:
                // These formats are refused without a resolution, but the file has been written by
                // now and stays at the path.
                return false;
        }
    }
    return true;
}
