// The picture decoders over the image library (Decoders.h).
#include "Decoders.h"

#include <fcntl.h>
#include <unistd.h>
#include <vips/vips.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <span>
#include <utility>

#include "VipsRuntime.h"

namespace {

struct Unref {
    void operator()(void* object) const {
        if (object != nullptr) {
            g_object_unref(object);
        }
    }
};
using ImagePtr = std::unique_ptr<VipsImage, Unref>;
using SourcePtr = std::unique_ptr<VipsSource, Unref>;

// The image library's loader of each format: a file goes to its own format's loader only, never
// through the library's guessing, which runs every loader's probe.
const char* LoaderOf(ImageFormat format) {
    switch (format) {
        case ImageFormat::Jpeg:
            return "jpegload_source";
        case ImageFormat::Png:
            return "pngload_source";
        case ImageFormat::Tiff:
            return "tiffload_source";
        case ImageFormat::Gif:
            return "gifload_source";
        case ImageFormat::Webp:
            return "webpload_source";
        case ImageFormat::Heif:
            return "heifload_source";
        case ImageFormat::Pdf:
            return "pdfload_source";
    }
    return "";
}

// A picture file opened once, its head checked against the format it was named with; the
// descriptor the image library's sources read from.
class PictureFile {
public:
    PictureFile(const char* path, ImageFormat format) : m_format(format) {
        // Non-blocking, so that a FIFO does not hang the open; its head then cannot be read.
        m_fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (m_fd < 0) {
            return;
        }
        uint8_t head[kImageFormatHeadSize];
        const ssize_t got = ::pread(m_fd, head, sizeof head, 0);
        m_matches = got > 0 &&
                    ImageFormatOf(std::span<const uint8_t>(head, static_cast<size_t>(got))) == format;
    }
    ~PictureFile() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    PictureFile(const PictureFile&) = delete;
    PictureFile& operator=(const PictureFile&) = delete;

    ImageFormat Format() const { return m_format; }

    // The picture, decoded lazily by its format's own loader; shrink (JPEG) and scale (PDF)
    // reduce it while it is decoded. Null on failure.
    ImagePtr Load(int shrink = 1, double scale = 1.0) const {
        if (!m_matches || !imaging::StartVips()) {
            return nullptr;
        }
        // Each source reads from the start; sources over one descriptor share its offset.
        ::lseek(m_fd, 0, SEEK_SET);
        SourcePtr source(vips_source_new_from_descriptor(m_fd));
        if (!source) {
            vips_error_clear();
            return nullptr;
        }
        const char* loader = LoaderOf(m_format);
        VipsImage* out = nullptr;
        int failed = 0;
        if (m_format == ImageFormat::Jpeg && shrink > 1) {
            failed = vips_call(loader, source.get(), &out, "access", VIPS_ACCESS_SEQUENTIAL,
                               "shrink", shrink, nullptr);
        } else if (m_format == ImageFormat::Pdf && scale < 1.0) {
            failed = vips_call(loader, source.get(), &out, "access", VIPS_ACCESS_SEQUENTIAL,
                               "scale", scale, nullptr);
        } else {
            failed = vips_call(loader, source.get(), &out, "access", VIPS_ACCESS_SEQUENTIAL, nullptr);
        }
        if (failed != 0) {
            vips_error_clear();
            return nullptr;
        }
        return ImagePtr(out);
    }

private:
    int m_fd = -1;
    ImageFormat m_format;
    bool m_matches = false;
};

// How much a thumbnail of width x height reduces the picture: per side for an exact size,
// the larger side's for a fit into the box.
double ReductionOf(int pictureWidth, int pictureHeight, int width, int height, VipsSize size) {
    const double x = static_cast<double>(pictureWidth) / width;
    const double y = static_cast<double>(pictureHeight) / height;
    return size == VIPS_SIZE_FORCE ? std::min(x, y) : std::max(x, y);
}

// The JPEG decoder's own reduction (1, 2, 4 or 8), leaving at least a factor of two to the
// resampling that follows, which is what keeps the thumbnail free of block artefacts.
int JpegShrink(double reduction) {
    return reduction >= 16 ? 8 : reduction >= 8 ? 4 : reduction >= 4 ? 2 : 1;
}

// Replaces `image` with the result of `op` when the operation succeeds.
template <typename Op>
bool Step(ImagePtr& image, Op op) {
    VipsImage* out = nullptr;
    if (op(image.get(), &out) != 0) {
        return false;
    }
    image.reset(out);
    return true;
}

// Transparency flattened onto white; an image without it stays as it is.
bool Flatten(ImagePtr& image) {
    if (!vips_image_hasalpha(image.get())) {
        return true;
    }
    return Step(image, [](VipsImage* in, VipsImage** out) {
        VipsArrayDouble* white = vips_array_double_newv(1, 255.0);
        const int r = vips_flatten(in, out, "background", white, nullptr);
        vips_area_unref(VIPS_AREA(white));
        return r;
    });
}

// Three 8-bit bands of sRGB, transparency flattened onto white.
bool ToRgb(ImagePtr& image) {
    if (vips_image_get_interpretation(image.get()) != VIPS_INTERPRETATION_sRGB) {
        // Bands that name no colour space stay as they are and are cast and counted below.
        Step(image, [](VipsImage* in, VipsImage** out) {
            return vips_colourspace(in, out, VIPS_INTERPRETATION_sRGB, nullptr);
        });
    }
    if (!Flatten(image)) {
        return false;
    }
    if (vips_image_get_format(image.get()) != VIPS_FORMAT_UCHAR &&
        !Step(image, [](VipsImage* in, VipsImage** out) { return vips_cast_uchar(in, out, nullptr); })) {
        return false;
    }
    const int bands = vips_image_get_bands(image.get());
    if (bands > 3) {
        return Step(image, [](VipsImage* in, VipsImage** out) {
            return vips_extract_band(in, out, 0, "n", 3, nullptr);
        });
    }
    if (bands < 3) {
        return Step(image, [](VipsImage* in, VipsImage** out) {
            VipsImage* grey = nullptr;
            if (vips_extract_band(in, &grey, 0, nullptr) != 0) {
                return -1;
            }
            VipsImage* copies[3] = {grey, grey, grey};
            const int r = vips_bandjoin(copies, out, 3, nullptr);
            g_object_unref(grey);
            return r;
        });
    }
    return true;
}

// A new bitmap of the image's pixels; null on failure. Pixels are computed here, so this is
// where a damaged file shows.
HDIB ToDib(ImagePtr image) {
    if (!image || !ToRgb(image)) {
        return nullptr;
    }
    const int width = vips_image_get_width(image.get());
    const int height = vips_image_get_height(image.get());
    HDIB dib = ISM_CreateDIB(width, height);
    if (dib == nullptr) {
        return nullptr;
    }
    size_t size = 0;
    void* pixels = vips_image_write_to_memory(image.get(), &size);
    if (pixels == nullptr || size != dib->bits.size()) {
        g_free(pixels);
        ISM_DeleteDIB(dib);
        return nullptr;
    }
    std::memcpy(dib->bits.data(), pixels, size);
    g_free(pixels);
    return dib;
}

// The size of the thumbnail: width x height exactly, or for a fit into that box (VIPS_SIZE_DOWN)
// the picture's proportions, never enlarged; no side below one pixel.
std::pair<int, int> ThumbnailSize(int pictureWidth, int pictureHeight, int width, int height,
                                  VipsSize size) {
    if (size == VIPS_SIZE_FORCE) {
        return {width, height};
    }
    const double scale = std::min({static_cast<double>(width) / pictureWidth,
                                   static_cast<double>(height) / pictureHeight, 1.0});
    return {std::max(1, static_cast<int>(std::lround(pictureWidth * scale))),
            std::max(1, static_cast<int>(std::lround(pictureHeight * scale)))};
}

// A thumbnail of the file fitted by `size` into width x height, decoded at reduced size where
// the format allows and never turned by orientation tags. The picture streams through the
// reduction from its source, a band of lines at a time, so a large one is never held whole.
HDIB Thumbnail(const PictureFile& file, int width, int height, VipsSize size) {
    ImagePtr image = file.Load();
    if (!image) {
        return nullptr;
    }
    const double reduction = ReductionOf(vips_image_get_width(image.get()),
                                         vips_image_get_height(image.get()), width, height, size);
    if (file.Format() == ImageFormat::Jpeg && JpegShrink(reduction) > 1) {
        image = file.Load(JpegShrink(reduction));
    } else if (file.Format() == ImageFormat::Pdf && reduction > 1.0) {
        image = file.Load(1, 1.0 / reduction);
    }
    // Flattened first, so that no transparent pixel's colour bleeds into its neighbours.
    if (!image || !Flatten(image)) {
        vips_error_clear();
        return nullptr;
    }
    const int loadedWidth = vips_image_get_width(image.get());
    const int loadedHeight = vips_image_get_height(image.get());
    const auto [w, h] = ThumbnailSize(loadedWidth, loadedHeight, width, height, size);
    if ((w != loadedWidth || h != loadedHeight) &&
        !Step(image, [&](VipsImage* in, VipsImage** out) {
            return vips_resize(in, out, static_cast<double>(w) / loadedWidth, "vscale",
                               static_cast<double>(h) / loadedHeight, nullptr);
        })) {
        vips_error_clear();
        return nullptr;
    }
    HDIB dib = ToDib(std::move(image));
    if (dib == nullptr) {
        vips_error_clear();
    }
    return dib;
}

}  // namespace

BOOL ImgDecodeSize(const char* path, ImageFormat format, int* width, int* height) {
    if (path == nullptr || width == nullptr || height == nullptr) {
        return FALSE;
    }
    const ImagePtr image = PictureFile(path, format).Load();
    if (!image) {
        return FALSE;
    }
    *width = vips_image_get_width(image.get());
    *height = vips_image_get_height(image.get());
    return TRUE;
}

HDIB ImgDecodeThumbnail(const char* path, ImageFormat format, int width, int height, BOOL fitInto) {
    if (path == nullptr) {
        return nullptr;
    }
    return Thumbnail(PictureFile(path, format), width, height, fitInto ? VIPS_SIZE_DOWN : VIPS_SIZE_FORCE);
}

HDIB ImgDecodeRescale(HDIB source, int width, int height) {
    if (source == nullptr || !imaging::StartVips()) {
        return nullptr;
    }
    ImagePtr image(vips_image_new_from_memory(source->bits.data(), source->bits.size(), source->width,
                                              source->height, 3, VIPS_FORMAT_UCHAR));
    if (!image) {
        vips_error_clear();
        return nullptr;
    }
    if (!Step(image, [width, height](VipsImage* in, VipsImage** out) {
            return vips_thumbnail_image(in, out, width, "height", height, "size", VIPS_SIZE_FORCE, nullptr);
        })) {
        vips_error_clear();
        return nullptr;
    }
    HDIB made = ToDib(std::move(image));
    if (made == nullptr) {
        vips_error_clear();
    }
    return made;
}
