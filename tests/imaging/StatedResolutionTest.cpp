// The resolution a file states, read from bytes made here; nothing invented for files that
// state none, and nothing read past what a damaged file holds.
#include "siblings/imaging/StatedResolution.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Only TIFF comes in both orders; the JPEG and PNG helpers below pass true. 300 is 0x01, 0x2C when
// big and 0x2C, 0x01 when not.
void Put16(Bytes& b, uint16_t v, bool big) {
    big ? b.insert(b.end(), {uint8_t(v >> 8), uint8_t(v)}) : b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8)});
}
void Put32(Bytes& b, uint32_t v, bool big) {
    if (big) {
        b.insert(b.end(), {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)});
    } else {
        b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)});
    }
}

struct Tag {
    // Type 5 goes out as a rational stored behind the directory; any other type is written as a
    // SHORT, which keeps just the low 16 bits of the value.
    uint16_t tag, type;
    uint32_t value;  // SHORT: the value; RATIONAL: numerator over 1 (stored after the IFD)
};

// A TIFF header and one directory with the tags.
Bytes Tiff(bool big, const std::vector<Tag>& tags) {
    Bytes b;
    b.insert(b.end(), big ? std::initializer_list<uint8_t>{'M', 'M'} : std::initializer_list<uint8_t>{'I', 'I'});
    Put16(b, 42, big);
    Put32(b, 8, big);
    Put16(b, static_cast<uint16_t>(tags.size()), big);
    // This is the offset of the first byte behind the directory: header 8, entry count 2, 12 for
    // each tag, next-directory offset 4. Two tags give 8 + 2 + 24 + 4 = 38.
    const uint32_t data = 8 + 2 + 12 * static_cast<uint32_t>(tags.size()) + 4;
    uint32_t next = data;
    // Gathered apart because the entries must name the offsets of the rationals before those bytes
    // are written. With two resolution tags they lie at 38 and 46.
    Bytes rationals;
    for (const Tag& t : tags) {
        Put16(b, t.tag, big);
        Put16(b, t.type, big);
        Put32(b, 1, big);
        if (t.type == 5) {
            Put32(b, next, big);
            Put32(rationals, t.value, big);
            Put32(rationals, 1, big);
            next += 8;
        } else {
            // A SHORT fills the first two bytes of the four-byte value field in either byte order.
            // Written as one 32-bit number, it would land in the last two bytes of a big-endian
            // file.
            Put16(b, static_cast<uint16_t>(t.value), big);
            Put16(b, 0, big);
        }
    }
    Put32(b, 0, big);
    b.insert(b.end(), rationals.begin(), rationals.end());
    return b;
}

// The length is big-endian and includes its own two bytes. In a file from Jpeg() the first
// segment's length therefore sits at bytes 4 and 5, which the damage test overwrites.
Bytes Segment(uint8_t marker, const Bytes& payload) {
    Bytes b = {0xFF, marker};
    Put16(b, static_cast<uint16_t>(payload.size() + 2), true);
    b.insert(b.end(), payload.begin(), payload.end());
    return b;
}

Bytes Jfif(uint8_t units, uint16_t x, uint16_t y) {
    Bytes p = {'J', 'F', 'I', 'F', 0, 1, 2, units};
    Put16(p, x, true);
    Put16(p, y, true);
    p.insert(p.end(), {0, 0});
    return Segment(0xE0, p);
}

// The offsets inside the TIFF count from its own first byte, so it can be embedded unchanged
// behind the six-byte identifier.
Bytes ExifApp1(const Bytes& tiff) {
    Bytes p = {'E', 'x', 'i', 'f', 0, 0};
    p.insert(p.end(), tiff.begin(), tiff.end());
    return Segment(0xE1, p);
}

Bytes Jpeg(const std::vector<Bytes>& segments) {
    Bytes b = {0xFF, 0xD8};
    for (const Bytes& s : segments) {
        b.insert(b.end(), s.begin(), s.end());
    }
    // An empty scan header of length 2, then the end marker, so a search through the segments
    // meets a scan even when no segments were given.
    b.insert(b.end(), {0xFF, 0xDA, 0x00, 0x02, 0xFF, 0xD9});
    return b;
}

// The stored length counts the data alone, not the type or the CRC. The type must have at least
// four characters, as four are copied.
Bytes PngChunk(const char* type, const Bytes& data) {
    Bytes b;
    Put32(b, static_cast<uint32_t>(data.size()), true);
    b.insert(b.end(), type, type + 4);
    b.insert(b.end(), data.begin(), data.end());
    Put32(b, 0, true);  // the CRC is not checked
    return b;
}

Bytes Png(const std::vector<Bytes>& chunks) {
    Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (const Bytes& c : chunks) {
        b.insert(b.end(), c.begin(), c.end());
    }
    return b;
}

// The data is nine bytes: two big-endian densities and the unit, where 1 is per metre and 0 leaves
// the unit unknown.
Bytes Phys(uint32_t x, uint32_t y, uint8_t unit) {
    Bytes d;
    Put32(d, x, true);
    Put32(d, y, true);
    d.push_back(unit);
    return PngChunk("pHYs", d);
}

constexpr uint16_t kShort = 3, kRational = 5;
const Tag kX72 = {282, kRational, 72}, kY72 = {283, kRational, 72};

TEST(StatedResolution, FromTheFilesOwnFields) {
    struct Case {
        const char* name;
        Bytes bytes;
        std::optional<PelsPerMeter> expected;
    };
    const Bytes ihdr = PngChunk("IHDR", Bytes(13, 0));
    // Expected values are rounded to the nearest whole number per metre: 300 / 0.0254 = 11811.02
    // gives 11811, 150 / 0.0254 = 5905.51 gives 5906, and 72 / 0.0254 = 2834.65 gives 2835. Per
    // centimetre the factor is 100, so 118 gives 11800. The horizontal and vertical values differ
    // in some rows to show a swap.
    const Case cases[] = {
        {"JFIF dots per inch", Jpeg({Jfif(1, 300, 150)}), PelsPerMeter{11811, 5906}},
        {"JFIF dots per centimetre", Jpeg({Jfif(2, 118, 118)}), PelsPerMeter{11800, 11800}},
        {"JFIF aspect ratio only", Jpeg({Jfif(0, 1, 1)}), std::nullopt},
        {"JFIF zero density", Jpeg({Jfif(1, 0, 72)}), std::nullopt},
        {"JPEG with Exif only", Jpeg({ExifApp1(Tiff(true, {kX72, kY72}))}), PelsPerMeter{2835, 2835}},
        {"JFIF before Exif wins", Jpeg({Jfif(1, 300, 300), ExifApp1(Tiff(false, {kX72, kY72}))}),
         PelsPerMeter{11811, 11811}},
        {"aspect-only JFIF, Exif states it", Jpeg({Jfif(0, 1, 1), ExifApp1(Tiff(false, {kX72, kY72}))}),
         PelsPerMeter{2835, 2835}},
        {"JPEG stating nothing", Jpeg({}), std::nullopt},
        {"PNG pHYs per metre", Png({ihdr, Phys(3780, 3780, 1), PngChunk("IDAT", {})}), PelsPerMeter{3780, 3780}},
        {"PNG pHYs unit unknown", Png({ihdr, Phys(3780, 3780, 0)}), std::nullopt},
        {"PNG pHYs after the pixels", Png({ihdr, PngChunk("IDAT", {}), Phys(3780, 3780, 1)}), std::nullopt},
        {"PNG without pHYs", Png({ihdr, PngChunk("IEND", {})}), std::nullopt},
        {"TIFF inch, little-endian", Tiff(false, {kX72, kY72, {296, kShort, 2}}), PelsPerMeter{2835, 2835}},
        {"TIFF unit defaults to inch", Tiff(true, {kX72, kY72}), PelsPerMeter{2835, 2835}},
        {"TIFF centimetre", Tiff(true, {{282, kRational, 100}, {283, kRational, 50}, {296, kShort, 3}}),
         PelsPerMeter{10000, 5000}},
        {"TIFF unit none", Tiff(false, {kX72, kY72, {296, kShort, 1}}), std::nullopt},
        {"TIFF with one resolution tag", Tiff(false, {kX72}), std::nullopt},
        {"TIFF without resolution", Tiff(false, {{256, kShort, 64}}), std::nullopt},
        {"nothing", {}, std::nullopt},
        {"no known format", Bytes{'G', 'I', 'F', '8', '9', 'a', 0, 0}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StatedResolutionOfBytes(c.bytes), c.expected);
    }
}

TEST(StatedResolution, DamagedFilesGiveNone) {
    Bytes zeroDenominator = Tiff(false, {kX72, kY72});
    // The file is 54 bytes long with its rationals at 38 and 46, so 54 - 12 = 42 is the first
    // denominator's low byte, stored first because the file is little-endian.
    zeroDenominator[zeroDenominator.size() - 12] = 0;  // the X rational's denominator: 1 -> 0
    Bytes shortIfd = Tiff(false, {kX72, kY72});
    // Twenty bytes leave the header, the entry count and only 10 of the first entry's 12 bytes.
    shortIfd.resize(20);
    Bytes hugeCount = Tiff(true, {kX72, kY72});
    // Bytes 8 and 9 hold the entry count, which now claims 65535 entries where two exist. Both
    // resolution tags are still intact, yet no resolution is expected.
    hugeCount[8] = 0xFF, hugeCount[9] = 0xFF;
    Bytes outsideOffset = Tiff(true, {kX72, kY72});
    // The high byte of the big-endian offset, which turns 8 into 0x7F000008.
    outsideOffset[4] = 0x7F;  // IFD far beyond the end
    Bytes badSegment = Jpeg({Jfif(1, 300, 300)});
    badSegment[4] = 0x00, badSegment[5] = 0x01;  // an APP0 length shorter than its own field
    // This payload stops inside the version, before the unit and the densities.
    Bytes tinyJfif = Jpeg({Segment(0xE0, {'J', 'F', 'I', 'F', 0, 1})});
    Bytes shortPhys = Png({PngChunk("pHYs", {0, 0})});
    for (const Bytes& b : {zeroDenominator, shortIfd, hugeCount, outsideOffset, badSegment, tinyJfif, shortPhys}) {
        EXPECT_EQ(StatedResolutionOfBytes(b), std::nullopt);
    }
    // A file that cannot be opened gives the same empty answer as one that states nothing.
    EXPECT_EQ(StatedResolutionOfFile("/nonexistent/qdprop/picture.tif"), std::nullopt);
}

}  // namespace
