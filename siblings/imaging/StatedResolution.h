// The resolution a picture file itself states, read from the file's own fields: the JFIF
// density of a JPEG (or, without one, the resolution tags of its Exif data), the pHYs chunk of
// a PNG, the XResolution, YResolution and ResolutionUnit tags of a TIFF's first image. Nothing
// is invented: a file that states none, states only an aspect ratio, or is damaged gives
// nullopt. Reads are bounds-checked; at most a few kilobytes are read from the file's head
// and its first directory.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "ByteCursor.h"

struct PelsPerMeter {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(const PelsPerMeter&, const PelsPerMeter&) = default;
};

std::optional<PelsPerMeter> StatedResolution(const ReadAt& read);
std::optional<PelsPerMeter> StatedResolutionOfBytes(std::span<const uint8_t> bytes);
// nullopt also when the file cannot be read.
std::optional<PelsPerMeter> StatedResolutionOfFile(const std::string& path);
