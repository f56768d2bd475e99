// The picture formats the imaging library reads, told by a file's first bytes alone: a file
// is handed to the one decoder of its format, so a file that is no picture is never read past
// its head (the image library's own format guessing runs every reader's probe, and some of
// those read a whole file looking for a line end).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

enum class ImageFormat { Jpeg, Png, Tiff, Gif, Webp, Heif, Pdf };

// How many leading bytes ImageFormatOf looks at; a shorter head is judged on what it has.
constexpr size_t kImageFormatHeadSize = 32;

// The format whose signature the head starts with; nullopt for anything else.
std::optional<ImageFormat> ImageFormatOf(std::span<const uint8_t> head);

// The format's name as the host shows it ("JPEG Image", "PDF Document", ...).
const wchar_t* ImageFormatName(ImageFormat format);
