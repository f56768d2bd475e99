// The marker segments of a JPEG file, from after its start-of-image marker up to the start of
// its scan (or its end): what the header readers look at.
#pragma once

#include <cstdint>
#include <functional>

#include "ByteCursor.h"

constexpr uint8_t kJpegMarkerSoi = 0xD8;

// Calls `visit` with each segment's marker and its bytes after the length field, in file order,
// until it returns false, the scan starts, or a segment is damaged; at most 256 segments.
void WalkJpegSegments(const ByteCursor& file,
                      const std::function<bool(uint8_t marker, const ByteCursor& segment)>& visit);
