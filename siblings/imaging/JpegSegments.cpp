/*
 * Steps through a JPEG's segments by their length fields, handing each to the visitor; every read
 * is bounds-checked, and a failed one ends the walk.
 */
#include "JpegSegments.h"

namespace {

constexpr uint8_t kMarkerEoi = 0xD9;
constexpr uint8_t kMarkerSos = 0xDA;
constexpr uint8_t kMarkerTem = 0x01;
constexpr uint8_t kMarkerRst0 = 0xD0;
constexpr uint8_t kMarkerRst7 = 0xD7;
constexpr int kMaxSegments = 256;

}  // namespace

void WalkJpegSegments(const ByteCursor& file,
                      const std::function<bool(uint8_t marker, const ByteCursor& segment)>& visit) {
    uint64_t pos = 2;
    for (int n = 0; n < kMaxSegments; ++n) {
        const auto lead = file.U8(pos);
        if (!lead || *lead != 0xFF) {
            return;
        }
        // Fill bytes (0xFF) may stand before a marker.
        uint8_t marker = 0xFF;
        while (marker == 0xFF) {
            const auto m = file.U8(++pos);
            if (!m) {
                return;
            }
            marker = *m;
        }
        ++pos;
        if (marker == kMarkerSos || marker == kMarkerEoi) {
            return;
        }
        // These markers stand alone, with no length field to read.
        if (marker == kMarkerTem || (marker >= kMarkerRst0 && marker <= kMarkerRst7)) {
            continue;
        }
        const auto length = file.U16(pos, true);
        if (!length || *length < 2) {
            return;
        }
        // The length counts its own two bytes: with 16 stored at position 4, the visitor gets 14
        // bytes from 6 and the next marker is looked for at 20.
        if (!visit(marker, file.Sub(pos + 2, *length - 2u))) {
            return;
        }
        pos += *length;
    }
}
