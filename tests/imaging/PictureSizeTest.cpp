// A picture's stored size from header bytes made here: each format's own field, the segments or
// tags that only look like it skipped, and nothing invented for a header that does not tell.
#include "siblings/imaging/PictureSize.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Each int is cut to its low byte, so callers can pass a shifted value unmasked: 1200 >> 8 gives 4
// and 1200 & 0xFF gives 176. Taking ints also spares the casts that a braced list of bytes would
// need for values computed at run time.
Bytes Of(std::initializer_list<int> values) {
    Bytes b;
    for (int v : values) {
        b.push_back(static_cast<uint8_t>(v));
    }
    return b;
}

Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes b;
    for (const Bytes& p : parts) {
        b.insert(b.end(), p.begin(), p.end());
    }
    return b;
}

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// A JPEG segment: marker, length, then the bytes.
Bytes Segment(int marker, const Bytes& body) {
    // The stored length counts its own two bytes but not the marker, so a nine-byte frame body
    // gives 11, written high byte first as 0, 11.
    const size_t length = body.size() + 2;
    return Join({Of({0xFF, marker, static_cast<int>(length >> 8), static_cast<int>(length & 0xFF)}), body});
}
// A frame header: precision 8, lines, samples per line, one component.
Bytes Frame(int marker, int lines, int samples) {
    // Lines come before samples, which is height before width; PictureSize has them the other way
    // round, so Frame(0xC0, 1200, 1600) must yield {1600, 1200}.
    return Segment(marker, Of({8, lines >> 8, lines & 0xFF, samples >> 8, samples & 0xFF, 1, 1, 0x11, 0}));
}
const Bytes kSoi = Of({0xFF, 0xD8});
// The explicit count of 5 keeps the NUL that ends the identifier; a string built from the literal
// alone would stop before it.
const Bytes kJfif = Segment(0xE0, Join({Text(std::string("JFIF\0", 5)), Of({1, 1, 1, 0, 72, 0, 72, 0, 0})}));

// Another chunk type leaves all other bytes as they are, so the tEXt case can fail only on the
// type. The bytes end with the 13 of the chunk's data, and no CRC follows.
Bytes Png(uint32_t width, uint32_t height, const char* chunk = "IHDR") {
    auto be32 = [](uint32_t v) { return Of({int(v >> 24), int(v >> 16 & 0xFF), int(v >> 8 & 0xFF), int(v & 0xFF)}); };
    return Join({Of({0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}), be32(13), Text(chunk), be32(width), be32(height),
                 Of({8, 2, 0, 0, 0})});
}

// A classic TIFF, little-endian, whose first directory holds the entries (tag, type, value).
Bytes Tiff(std::initializer_list<std::array<int, 3>> entries) {
    // The directory starts at offset 8, right behind the header. The high byte of the entry count
    // is fixed at 0, so the count holds for at most 255 entries.
    Bytes b = Of({'I', 'I', 42, 0, 8, 0, 0, 0, static_cast<int>(entries.size()), 0});
    for (const auto& [tag, type, value] : entries) {
        // Each entry has a count of 1 and its value in place, low byte first. 70000 becomes 0x70,
        // 0x11, 0x01, 0, which needs all four bytes and so type 4; 90 fits the first two bytes
        // that a type 3 entry uses.
        b.insert(b.end(), {uint8_t(tag), uint8_t(tag >> 8), uint8_t(type), 0, 1, 0, 0, 0, uint8_t(value),
                           uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)});
    }
    // A next-directory offset of zero ends the chain.
    return Join({b, Of({0, 0, 0, 0})});
}

TEST(PictureSize, FromEachFormatsHeader) {
    struct Case {
        const char* name;
        ImageFormat format;
        Bytes bytes;
        // Empty where the header gives no usable size. A side of zero counts as that too, not as a
        // picture with a zero side.
        std::optional<PictureSize> size;
    };
    // The sides are chosen so that a swapped byte order or swapped sides would show. GIF stores
    // 0x2C, 0x01 low byte first, which is 300. Extended WebP stores each side less one in three
    // bytes: 0xFF, 0x03, 0 is 1023, so 1024. The RIFF size of 100 is more than the bytes that
    // follow, and the size is still expected. The truncated JPEG frame announces 17 bytes but ends
    // after two of its body.
    const Case cases[] = {
        {"JPEG, the frame after JFIF", ImageFormat::Jpeg, Join({kSoi, kJfif, Frame(0xC0, 1200, 1600)}), PictureSize{1600, 1200}},
        // DHT (C4) lies in the frame markers' range but is a table, not a frame.
        {"progressive JPEG after a table", ImageFormat::Jpeg,
         Join({kSoi, Segment(0xC4, Of({0, 1, 2, 3, 4, 5})), Frame(0xC2, 48, 64)}), PictureSize{64, 48}},
        {"JPEG whose lines come after the scan", ImageFormat::Jpeg, Join({kSoi, Frame(0xC0, 0, 64)}), std::nullopt},
        {"JPEG without a frame before its scan", ImageFormat::Jpeg,
         Join({kSoi, kJfif, Segment(0xDA, Of({1, 1, 0})), Frame(0xC0, 10, 10)}), std::nullopt},
        {"truncated JPEG frame", ImageFormat::Jpeg, Join({kSoi, Of({0xFF, 0xC0, 0, 17, 8, 4})}), std::nullopt},
        {"PNG", ImageFormat::Png, Png(17, 9), PictureSize{17, 9}},
        {"PNG whose first chunk is no header", ImageFormat::Png, Png(17, 9, "tEXt"), std::nullopt},
        {"PNG of zero width", ImageFormat::Png, Png(0, 9), std::nullopt},
        {"GIF's logical screen", ImageFormat::Gif, Join({Text("GIF89a"), Of({0x2C, 0x01, 0xC8, 0x00, 0, 0, 0})}),
         PictureSize{300, 200}},
        {"TIFF, SHORT and LONG sides", ImageFormat::Tiff, Tiff({{256, 3, 90}, {257, 4, 70000}, {258, 3, 8}}),
         PictureSize{90, 70000}},
        {"TIFF without a length", ImageFormat::Tiff, Tiff({{256, 3, 90}}), std::nullopt},
        {"BigTIFF", ImageFormat::Tiff, Of({'I', 'I', 43, 0, 8, 0, 0, 0, 0, 0, 0, 0, 16, 0}), std::nullopt},
        {"lossy WebP", ImageFormat::Webp,
         Join({Text("RIFF"), Of({100, 0, 0, 0}), Text("WEBPVP8 "), Of({20, 0, 0, 0}),
               Of({0x30, 0x01, 0x00, 0x9D, 0x01, 0x2A, 0x40, 0x01, 0xF0, 0x00}), Bytes(16, 0)}),
         PictureSize{320, 240}},
        // 14 bits of width - 1 (99), then 14 of height - 1 (49).
        {"lossless WebP", ImageFormat::Webp,
         Join({Text("RIFF"), Of({100, 0, 0, 0}), Text("WEBPVP8L"), Of({20, 0, 0, 0}),
               Of({0x2F, 0x63, 0x40, 0x0C, 0x00}), Bytes(16, 0)}),
         PictureSize{100, 50}},
        {"extended WebP's canvas", ImageFormat::Webp,
         Join({Text("RIFF"), Of({100, 0, 0, 0}), Text("WEBPVP8X"), Of({10, 0, 0, 0}),
               Of({0x10, 0, 0, 0, 0xFF, 0x03, 0, 0x1F, 0x00, 0}), Bytes(16, 0)}),
         PictureSize{1024, 32}},
        {"WebP cut short", ImageFormat::Webp, Join({Text("RIFF"), Of({100, 0, 0, 0}), Text("WEBPVP8 ")}), std::nullopt},
        {"HEIF: only its decoder tells", ImageFormat::Heif, Join({Of({0, 0, 0, 24}), Text("ftypheic")}), std::nullopt},
        {"PDF: only its decoder tells", ImageFormat::Pdf, Text("%PDF-1.4\n"), std::nullopt},
    };
    for (const Case& c : cases) {
        // All rows share one EXPECT_EQ, so the name is what tells which row failed.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PictureSizeOf(c.format, BytesReader(c.bytes)), c.size);
    }
}

}  // namespace
