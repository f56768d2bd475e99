#include "StatedResolution.h"

#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>

namespace {

// JPEG markers.
constexpr uint8_t kMarkerSoi = 0xD8;
constexpr uint8_t kMarkerEoi = 0xD9;
constexpr uint8_t kMarkerSos = 0xDA;
constexpr uint8_t kMarkerApp0 = 0xE0;
constexpr uint8_t kMarkerApp1 = 0xE1;
constexpr uint8_t kMarkerTem = 0x01;
constexpr uint8_t kMarkerRst0 = 0xD0;
constexpr uint8_t kMarkerRst7 = 0xD7;
constexpr int kMaxJpegSegments = 256;
// JFIF density units.
constexpr uint8_t kJfifAspectOnly = 0;
constexpr uint8_t kJfifPerInch = 1;
constexpr uint8_t kJfifPerCentimetre = 2;

// PNG.
constexpr std::array<uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr uint8_t kPngUnitMetre = 1;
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

// A window [base, base + size) of the file, read through bounds-checked calls.
class Cursor {
public:
    Cursor(const ReadAt& read, uint64_t base, uint64_t size) : m_read(read), m_base(base), m_size(size) {}

    bool Bytes(uint64_t offset, uint8_t* out, size_t count) const {
        if (offset > m_size || count > m_size - offset) {
            return false;
        }
        return m_read(m_base + offset, out, count) == count;
    }
    std::optional<uint8_t> U8(uint64_t offset) const {
        uint8_t b = 0;
        return Bytes(offset, &b, 1) ? std::optional<uint8_t>(b) : std::nullopt;
    }
    std::optional<uint16_t> U16(uint64_t offset, bool bigEndian) const {
        uint8_t b[2];
        if (!Bytes(offset, b, 2)) {
            return std::nullopt;
        }
        return bigEndian ? static_cast<uint16_t>(b[0] << 8 | b[1]) : static_cast<uint16_t>(b[1] << 8 | b[0]);
    }
    std::optional<uint32_t> U32(uint64_t offset, bool bigEndian) const {
        uint8_t b[4];
        if (!Bytes(offset, b, 4)) {
            return std::nullopt;
        }
        if (bigEndian) {
            return uint32_t{b[0]} << 24 | uint32_t{b[1]} << 16 | uint32_t{b[2]} << 8 | b[3];
        }
        return uint32_t{b[3]} << 24 | uint32_t{b[2]} << 16 | uint32_t{b[1]} << 8 | b[0];
    }
    uint64_t Size() const { return m_size; }
    Cursor Sub(uint64_t offset, uint64_t size) const {
        const uint64_t start = offset > m_size ? m_size : offset;
        return Cursor(m_read, m_base + start, size > m_size - start ? m_size - start : size);
    }

private:
    const ReadAt& m_read;
    uint64_t m_base;
    uint64_t m_size;
};

std::optional<int32_t> ToPelsPerMeter(double value, double metresPerUnit) {
    if (!(value > 0) || !std::isfinite(value)) {
        return std::nullopt;
    }
    const double ppm = std::round(value / metresPerUnit);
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

std::optional<double> Rational(const Cursor& c, uint64_t offset, bool bigEndian) {
    const auto num = c.U32(offset, bigEndian);
    const auto den = c.U32(offset + 4, bigEndian);
    if (!num || !den || *den == 0) {
        return std::nullopt;
    }
    return static_cast<double>(*num) / *den;
}

std::optional<PelsPerMeter> FromTiff(const Cursor& c) {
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
    uint16_t unit = kResolutionUnitInch;
    for (uint16_t i = 0; i < *count; ++i) {
        const uint64_t entry = uint64_t{*ifd} + 2 + uint64_t{i} * 12;
        const auto tag = c.U16(entry, big);
        const auto type = c.U16(entry + 2, big);
        const auto value = c.U32(entry + 8, big);
        if (!tag || !type || !value) {
            return std::nullopt;
        }
        if ((*tag == kTagXResolution || *tag == kTagYResolution) && *type == kTypeRational) {
            (*tag == kTagXResolution ? x : y) = Rational(c, *value, big);
        } else if (*tag == kTagResolutionUnit && *type == kTypeShort) {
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

std::optional<PelsPerMeter> FromJfif(const Cursor& segment) {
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

std::optional<PelsPerMeter> FromJpeg(const Cursor& c) {
    std::optional<PelsPerMeter> exif;
    uint64_t pos = 2;
    for (int n = 0; n < kMaxJpegSegments; ++n) {
        auto lead = c.U8(pos);
        if (!lead || *lead != 0xFF) {
            break;
        }
        uint8_t marker = 0xFF;
        while (marker == 0xFF) {
            const auto m = c.U8(++pos);
            if (!m) {
                return exif;
            }
            marker = *m;
        }
        ++pos;
        if (marker == kMarkerSos || marker == kMarkerEoi) {
            break;
        }
        if (marker == kMarkerTem || (marker >= kMarkerRst0 && marker <= kMarkerRst7)) {
            continue;
        }
        const auto length = c.U16(pos, true);
        if (!length || *length < 2) {
            break;
        }
        const Cursor segment = c.Sub(pos + 2, *length - 2u);
        if (marker == kMarkerApp0) {
            if (auto jfif = FromJfif(segment)) {
                return jfif;
            }
        } else if (marker == kMarkerApp1 && !exif) {
            uint8_t id[6];
            if (segment.Bytes(0, id, 6) && std::memcmp(id, "Exif\0\0", 6) == 0) {
                exif = FromTiff(segment.Sub(6, segment.Size() - 6));
            }
        }
        pos += *length;
    }
    return exif;
}

std::optional<PelsPerMeter> FromPng(const Cursor& c) {
    uint64_t pos = kPngSignature.size();
    for (int n = 0; n < kMaxPngChunks; ++n) {
        const auto length = c.U32(pos, true);
        uint8_t type[4];
        if (!length || !c.Bytes(pos + 4, type, 4)) {
            return std::nullopt;
        }
        if (std::memcmp(type, "IDAT", 4) == 0 || std::memcmp(type, "IEND", 4) == 0) {
            return std::nullopt;
        }
        if (std::memcmp(type, "pHYs", 4) == 0) {
            const auto x = c.U32(pos + 8, true);
            const auto y = c.U32(pos + 12, true);
            const auto unit = c.U8(pos + 16);
            if (*length < 9 || !x || !y || !unit || *unit != kPngUnitMetre) {
                return std::nullopt;
            }
            return Pair(ToPelsPerMeter(*x, 1.0), ToPelsPerMeter(*y, 1.0));
        }
        pos += uint64_t{12} + *length;
    }
    return std::nullopt;
}

}  // namespace

std::optional<PelsPerMeter> StatedResolution(const ReadAt& read) {
    const Cursor c(read, 0, std::numeric_limits<uint64_t>::max() / 2);
    uint8_t head[8];
    if (!c.Bytes(0, head, 4)) {
        return std::nullopt;
    }
    if (head[0] == 0xFF && head[1] == kMarkerSoi) {
        return FromJpeg(c);
    }
    if (c.Bytes(0, head, 8) && std::memcmp(head, kPngSignature.data(), 8) == 0) {
        return FromPng(c);
    }
    return FromTiff(c);
}

std::optional<PelsPerMeter> StatedResolutionOfBytes(std::span<const uint8_t> bytes) {
    return StatedResolution([bytes](uint64_t offset, uint8_t* out, size_t count) -> size_t {
        if (offset >= bytes.size()) {
            return 0;
        }
        const size_t n = std::min<uint64_t>(count, bytes.size() - offset);
        std::memcpy(out, bytes.data() + offset, n);
        return n;
    });
}

std::optional<PelsPerMeter> StatedResolutionOfFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return StatedResolution([&in](uint64_t offset, uint8_t* out, size_t count) -> size_t {
        in.clear();
        in.seekg(static_cast<std::streamoff>(offset));
        if (!in) {
            return 0;
        }
        in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(count));
        return static_cast<size_t>(in.gcount());
    });
}
