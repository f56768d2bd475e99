#include "PictureSize.h"

#include <cstring>
#include <limits>

#include "JpegSegments.h"

namespace {

// JPEG frame headers: SOF0 to SOF15 but for DHT (C4), JPG (C8) and DAC (CC), which share
// the range. Sample precision (1), lines (2), samples per line (2).
constexpr uint8_t kMarkerSof0 = 0xC0;
constexpr uint8_t kMarkerSof15 = 0xCF;
constexpr uint8_t kMarkerDht = 0xC4;
constexpr uint8_t kMarkerJpg = 0xC8;
constexpr uint8_t kMarkerDac = 0xCC;

// PNG: the signature, then the IHDR chunk's length and type, then width and height.
constexpr uint64_t kPngIhdrType = 12;
constexpr uint64_t kPngIhdrWidth = 16;
// GIF: the logical screen's width and height follow the six-byte signature.
constexpr uint64_t kGifScreen = 6;

// TIFF tags and types.
constexpr uint16_t kTiffClassic = 42;
constexpr uint16_t kTagImageWidth = 256;
constexpr uint16_t kTagImageLength = 257;
constexpr uint16_t kTypeShort = 3;
constexpr uint16_t kTypeLong = 4;
constexpr uint16_t kMaxIfdEntries = 1024;

// WebP: "RIFF", size, "WEBP", then the first chunk's type at 12 and its data at 20.
constexpr uint64_t kWebpChunk = 12;
constexpr uint64_t kWebpData = 20;
constexpr uint8_t kVp8lSignature = 0x2F;

std::optional<PictureSize> Positive(uint64_t width, uint64_t height) {
    constexpr uint64_t kMax = std::numeric_limits<int32_t>::max();
    if (width == 0 || height == 0 || width > kMax || height > kMax) {
        return std::nullopt;
    }
    return PictureSize{static_cast<int32_t>(width), static_cast<int32_t>(height)};
}

bool IsFrameHeader(uint8_t marker) {
    return marker >= kMarkerSof0 && marker <= kMarkerSof15 && marker != kMarkerDht &&
           marker != kMarkerJpg && marker != kMarkerDac;
}

std::optional<PictureSize> FromJpeg(const ByteCursor& c) {
    std::optional<PictureSize> size;
    WalkJpegSegments(c, [&](uint8_t marker, const ByteCursor& segment) {
        if (!IsFrameHeader(marker)) {
            return true;
        }
        const auto lines = segment.U16(1, true);
        const auto samples = segment.U16(3, true);
        if (lines && samples) {
            size = Positive(*samples, *lines);
        }
        return false;
    });
    return size;
}

std::optional<PictureSize> FromPng(const ByteCursor& c) {
    uint8_t type[4];
    if (!c.Bytes(kPngIhdrType, type, 4) || std::memcmp(type, "IHDR", 4) != 0) {
        return std::nullopt;
    }
    const auto width = c.U32(kPngIhdrWidth, true);
    const auto height = c.U32(kPngIhdrWidth + 4, true);
    return width && height ? Positive(*width, *height) : std::nullopt;
}

std::optional<PictureSize> FromGif(const ByteCursor& c) {
    const auto width = c.U16(kGifScreen, false);
    const auto height = c.U16(kGifScreen + 2, false);
    return width && height ? Positive(*width, *height) : std::nullopt;
}

std::optional<PictureSize> FromTiff(const ByteCursor& c) {
    uint8_t order[2];
    if (!c.Bytes(0, order, 2) || order[0] != order[1] || (order[0] != 'I' && order[0] != 'M')) {
        return std::nullopt;
    }
    const bool big = order[0] == 'M';
    const auto magic = c.U16(2, big);
    const auto ifd = c.U32(4, big);
    if (!magic || *magic != kTiffClassic || !ifd) {
        return std::nullopt;
    }
    const auto count = c.U16(*ifd, big);
    if (!count || *count > kMaxIfdEntries) {
        return std::nullopt;
    }
    std::optional<uint32_t> width;
    std::optional<uint32_t> length;
    for (uint16_t i = 0; i < *count; ++i) {
        const uint64_t entry = uint64_t{*ifd} + 2 + uint64_t{i} * 12;
        const auto tag = c.U16(entry, big);
        const auto type = c.U16(entry + 2, big);
        if (!tag || !type) {
            return std::nullopt;
        }
        if (*tag != kTagImageWidth && *tag != kTagImageLength) {
            continue;
        }
        // A SHORT value sits in the first two bytes of the value field.
        std::optional<uint32_t> value;
        if (*type == kTypeShort) {
            value = c.U16(entry + 8, big);
        } else if (*type == kTypeLong) {
            value = c.U32(entry + 8, big);
        }
        (*tag == kTagImageWidth ? width : length) = value;
    }
    return width && length ? Positive(*width, *length) : std::nullopt;
}

// `count` bits from bit `first` of the little-endian 32-bit word at `bytes`.
uint32_t Bits(const uint8_t* bytes, int first, int count) {
    const uint32_t word = uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 |
                          uint32_t{bytes[3]} << 24;
    return (word >> first) & ((uint32_t{1} << count) - 1);
}

std::optional<PictureSize> FromWebp(const ByteCursor& c) {
    uint8_t chunk[4];
    uint8_t data[10];
    if (!c.Bytes(kWebpChunk, chunk, 4) || !c.Bytes(kWebpData, data, sizeof data)) {
        return std::nullopt;
    }
    if (std::memcmp(chunk, "VP8 ", 4) == 0) {
        // A key frame: three bytes of frame tag, the start code 9D 01 2A, then 14-bit sides.
        if (data[3] != 0x9D || data[4] != 0x01 || data[5] != 0x2A) {
            return std::nullopt;
        }
        return Positive((data[6] | data[7] << 8) & 0x3FFF, (data[8] | data[9] << 8) & 0x3FFF);
    }
    if (std::memcmp(chunk, "VP8L", 4) == 0) {
        // The signature, then width - 1 and height - 1 in 14 bits each.
        if (data[0] != kVp8lSignature) {
            return std::nullopt;
        }
        return Positive(Bits(data + 1, 0, 14) + 1u, Bits(data + 1, 14, 14) + 1u);
    }
    if (std::memcmp(chunk, "VP8X", 4) == 0) {
        // Four bytes of flags, then the canvas's width - 1 and height - 1 in 24 bits each.
        const uint32_t width = uint32_t{data[4]} | uint32_t{data[5]} << 8 | uint32_t{data[6]} << 16;
        const uint32_t height = uint32_t{data[7]} | uint32_t{data[8]} << 8 | uint32_t{data[9]} << 16;
        return Positive(width + 1u, height + 1u);
    }
    return std::nullopt;
}

}  // namespace

std::optional<PictureSize> PictureSizeOf(ImageFormat format, const ReadAt& read) {
    const ByteCursor c(read, 0, std::numeric_limits<uint64_t>::max() / 2);
    switch (format) {
        case ImageFormat::Jpeg:
            return FromJpeg(c);
        case ImageFormat::Png:
            return FromPng(c);
        case ImageFormat::Gif:
            return FromGif(c);
        case ImageFormat::Tiff:
            return FromTiff(c);
        case ImageFormat::Webp:
            return FromWebp(c);
        case ImageFormat::Heif:
        case ImageFormat::Pdf:
            return std::nullopt;
    }
    return std::nullopt;
}
