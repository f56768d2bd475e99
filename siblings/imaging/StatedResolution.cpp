/*
 * Reads a picture's stated resolution by testing the leading bytes and handing the data to one of
 * three parsers: JPEG, PNG or, for whatever is left, TIFF, which turns away data without its
 * byte-order mark. The parsers pass each axis through ToPelsPerMeter and join the two with Pair,
 * so a result has two positive whole numbers of pixels per metre. Exif data is itself laid out as
 * a TIFF, so the JPEG parser reuses the TIFF one on part of a segment. The byte and file entry
 * points only supply the reader.
 */
#include "StatedResolution.h"

#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>

#include "JpegSegments.h"

namespace {

// JPEG markers.
constexpr uint8_t kMarkerApp0 = 0xE0;
constexpr uint8_t kMarkerApp1 = 0xE1;
// JFIF density units.
constexpr uint8_t kJfifAspectOnly = 0;
constexpr uint8_t kJfifPerInch = 1;
constexpr uint8_t kJfifPerCentimetre = 2;

// PNG.
constexpr std::array<uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr uint8_t kPngUnitMetre = 1;
// Bounds the walk in FromPng: a file with more chunks than this ahead of its pixels counts as
// stating nothing.
constexpr int kMaxPngChunks = 256;

// TIFF tags, types and resolution units.
constexpr uint16_t kTagXResolution = 282;
constexpr uint16_t kTagYResolution = 283;
constexpr uint16_t kTagResolutionUnit = 296;
constexpr uint16_t kTypeShort = 3;
constexpr uint16_t kTypeRational = 5;
constexpr uint16_t kResolutionUnitNone = 1;
constexpr uint16_t kResolutionUnitInch = 2;
constexpr uint16_t kResolutionUnitCentimetre = 3;
constexpr uint16_t kMaxIfdEntries = 1024;

constexpr double kMetresPerInch = 0.0254;
constexpr double kCentimetresPerMetre = 100.0;

// Takes a count of pixels per unit and the unit's length in metres: 300 per inch is 300 / 0.0254 =
// 11811.02, rounded to 11811.
std::optional<int32_t> ToPelsPerMeter(double value, double metresPerUnit) {
    // Written as a negation so that NaN, which fails every comparison, is refused too.
    if (!(value > 0) || !std::isfinite(value)) {
        return std::nullopt;
    }
    const double ppm = std::round(value / metresPerUnit);
    // Checked while still a double, because casting a value outside int32_t's range is undefined
    // behaviour.
    if (ppm < 1 || ppm > std::numeric_limits<int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<int32_t>(ppm);
}

std::optional<PelsPerMeter> Pair(std::optional<int32_t> x, std::optional<int32_t> y) {
    if (!x || !y) {
        return std::nullopt;
    }
    return PelsPerMeter{*x, *y};
}

// A TIFF rational is two 32-bit numbers, numerator first: 3000000 over 10000 reads as 300.
std::optional<double> Rational(const ByteCursor& c, uint64_t offset, bool bigEndian) {
    const auto num = c.U32(offset, bigEndian);
    const auto den = c.U32(offset + 4, bigEndian);
    if (!num || !den || *den == 0) {
        return std::nullopt;
    }
    return static_cast<double>(*num) / *den;
}

// Offsets inside a TIFF count from its first byte, so the cursor must begin at the byte-order
// mark, also when the TIFF is embedded in a JPEG.
std::optional<PelsPerMeter> FromTiff(const ByteCursor& c) {
    uint8_t order[2];
    if (!c.Bytes(0, order, 2)) {
        return std::nullopt;
    }
    bool big = false;
    if (order[0] == 'I' && order[1] == 'I') {
        big = false;
    } else if (order[0] == 'M' && order[1] == 'M') {
        big = true;
    } else {
        return std::nullopt;
    }
    // A BigTIFF carries 43 here and is turned away by the check for 42.
    const auto magic = c.U16(2, big);
    const auto ifd = c.U32(4, big);
    if (!magic || *magic != 42 || !ifd) {
        return std::nullopt;
    }
    const auto count = c.U16(*ifd, big);
    if (!count || *count > kMaxIfdEntries) {
        return std::nullopt;
    }
    std::optional<double> x;
    std::optional<double> y;
    // TIFF's default when the unit tag is absent.
    uint16_t unit = kResolutionUnitInch;
    for (uint16_t i = 0; i < *count; ++i) {
        // A two-byte count precedes the 12-byte entries (tag, type, count, value): with the
        // directory at 8, entry 1 starts at 8 + 2 + 12 = 22.
        const uint64_t entry = uint64_t{*ifd} + 2 + uint64_t{i} * 12;
        const auto tag = c.U16(entry, big);
        const auto type = c.U16(entry + 2, big);
        const auto value = c.U32(entry + 8, big);
        if (!tag || !type || !value) {
            return std::nullopt;
        }
        // A rational's eight bytes do not fit the four-byte value field, which therefore holds
        // their offset.
        if ((*tag == kTagXResolution || *tag == kTagYResolution) && *type == kTypeRational) {
            (*tag == kTagXResolution ? x : y) = Rational(c, *value, big);
        } else if (*tag == kTagResolutionUnit && *type == kTypeShort) {
            // A short sits in the first two bytes of the value field in either byte order. Read as
            // 32 bits, a big-endian 2 (00 02 00 00) would come out as 131072.
            unit = c.U16(entry + 8, big).value_or(kResolutionUnitInch);
        }
    }
    if (!x || !y) {
        return std::nullopt;
    }
    switch (unit) {
        case kResolutionUnitInch:
            return Pair(ToPelsPerMeter(*x, kMetresPerInch), ToPelsPerMeter(*y, kMetresPerInch));
        case kResolutionUnitCentimetre:
            return Pair(ToPelsPerMeter(*x * kCentimetresPerMetre, 1.0),
                        ToPelsPerMeter(*y * kCentimetresPerMetre, 1.0));
        case kResolutionUnitNone:
        default:
            return std::nullopt;
    }
}

std::optional<PelsPerMeter> FromJfif(const ByteCursor& segment) {
    // "JFIF\0", version (2), units (1), Xdensity (2), Ydensity (2).
    uint8_t id[5];
    if (!segment.Bytes(0, id, 5) || std::memcmp(id, "JFIF\0", 5) != 0) {
        return std::nullopt;
    }
    const auto units = segment.U8(7);
    const auto x = segment.U16(8, true);
    const auto y = segment.U16(10, true);
    if (!units || !x || !y) {
        return std::nullopt;
    }
    // An aspect ratio gives the pixels' shape but no physical size, so it yields nothing and
    // leaves FromJpeg its Exif fallback.
    switch (*units) {
        case kJfifPerInch:
            return Pair(ToPelsPerMeter(*x, kMetresPerInch), ToPelsPerMeter(*y, kMetresPerInch));
        case kJfifPerCentimetre:
            return Pair(ToPelsPerMeter(*x * kCentimetresPerMetre, 1.0),
                        ToPelsPerMeter(*y * kCentimetresPerMetre, 1.0));
        case kJfifAspectOnly:
        default:
            return std::nullopt;
    }
}

// A usable JFIF density wins wherever it stands, so Exif met earlier is only held in reserve while
// the walk goes on.
std::optional<PelsPerMeter> FromJpeg(const ByteCursor& c) {
    std::optional<PelsPerMeter> jfif;
    std::optional<PelsPerMeter> exif;
    WalkJpegSegments(c, [&](uint8_t marker, const ByteCursor& segment) {
        if (marker == kMarkerApp0) {
            jfif = FromJfif(segment);
        } else if (marker == kMarkerApp1 && !exif) {
            // APP1 also carries XMP, so the identifier decides whether the segment is Exif.
            uint8_t id[6];
            if (segment.Bytes(0, id, 6) && std::memcmp(id, "Exif\0\0", 6) == 0) {
                // The six identifier bytes were just read, so the subtraction cannot wrap.
                exif = FromTiff(segment.Sub(6, segment.Size() - 6));
            }
        }
        return !jfif;
    });
    return jfif ? jfif : exif;
}

// Expects the signature to have been checked by the caller and starts at the first chunk behind
// it.
std::optional<PelsPerMeter> FromPng(const ByteCursor& c) {
    uint64_t pos = kPngSignature.size();
    for (int n = 0; n < kMaxPngChunks; ++n) {
        const auto length = c.U32(pos, true);
        uint8_t type[4];
        if (!length || !c.Bytes(pos + 4, type, 4)) {
            return std::nullopt;
        }
        // pHYs has to precede the image data, so nothing useful can follow.
        if (std::memcmp(type, "IDAT", 4) == 0 || std::memcmp(type, "IEND", 4) == 0) {
            return std::nullopt;
        }
        if (std::memcmp(type, "pHYs", 4) == 0) {
            const auto x = c.U32(pos + 8, true);
            const auto y = c.U32(pos + 12, true);
            const auto unit = c.U8(pos + 16);
            // The chunk's data is two 32-bit densities and a unit byte, nine in all; with a
            // shorter length these reads would have taken in bytes beyond its data.
            if (*length < 9 || !x || !y || !unit || *unit != kPngUnitMetre) {
                return std::nullopt;
            }
            return Pair(ToPelsPerMeter(*x, 1.0), ToPelsPerMeter(*y, 1.0));
        }
        // Length, type and CRC add 12 bytes to the data: an IHDR of 13 at offset 8 puts the next
        // chunk at 33.
        pos += uint64_t{12} + *length;
    }
    return std::nullopt;
}

}  // namespace

std::optional<PelsPerMeter> StatedResolution(const ReadAt& read) {
    // The reader tells no total size, so the cursor gets a bound beyond any real file.
    const ByteCursor c(read, 0, std::numeric_limits<uint64_t>::max() / 2);
    uint8_t head[8];
    if (!c.Bytes(0, head, 4)) {
        return std::nullopt;
    }
    if (head[0] == 0xFF && head[1] == kJpegMarkerSoi) {
        return FromJpeg(c);
    }
    if (c.Bytes(0, head, 8) && std::memcmp(head, kPngSignature.data(), 8) == 0) {
        return FromPng(c);
    }
    return FromTiff(c);
}

std::optional<PelsPerMeter> StatedResolutionOfBytes(std::span<const uint8_t> bytes) {
    return StatedResolution(BytesReader(bytes));
}

std::optional<PelsPerMeter> StatedResolutionOfFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return StatedResolution([&in](uint64_t offset, uint8_t* out, size_t count) -> size_t {
        // An earlier read past the end leaves the stream failed, and without this reset every
        // later seek would fail as well.
        in.clear();
        in.seekg(static_cast<std::streamoff>(offset));
        if (!in) {
            return 0;
        }
        in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(count));
        return static_cast<size_t>(in.gcount());
    });
}
