/*
 * Tells a picture's format by comparing the head of a file with fixed signatures, one format after
 * another, and gives each format its display name. All comparisons go through one bounds-checked
 * helper, so a head of any length, even an empty one, can be passed in.
 */
#include "ImageFormat.h"

#include <algorithm>
#include <string_view>

namespace {

bool StartsWith(std::span<const uint8_t> head, size_t at, std::string_view bytes) {
    // The length test comes first, so a head that ends inside the signature is a mismatch: a brand
    // at offset 8 needs 12 bytes.
    return head.size() >= at + bytes.size() &&
           std::equal(bytes.begin(), bytes.end(), head.begin() + static_cast<std::ptrdiff_t>(at),
                      [](char a, uint8_t b) { return static_cast<uint8_t>(a) == b; });
}

// ISO base media files name their kind in the "ftyp" box's major brand, at offset 8.
constexpr std::string_view kHeifBrands[] = {"heic", "heix", "heim", "heis", "hevc", "hevx",
                                            "mif1", "msf1", "avif", "avis"};

bool IsHeif(std::span<const uint8_t> head) {
    if (!StartsWith(head, 4, "ftyp")) {
        return false;
    }
    return std::any_of(std::begin(kHeifBrands), std::end(kHeifBrands),
                       [&](std::string_view brand) { return StartsWith(head, 8, brand); });
}

}  // namespace

std::optional<ImageFormat> ImageFormatOf(std::span<const uint8_t> head) {
    using namespace std::string_view_literals;
    // The sv suffix keeps a literal's full length. Without it the text would end at its first zero
    // byte, and the big-endian TIFF signature below would shrink to "MM", matching far too much.
    if (StartsWith(head, 0, "\xFF\xD8\xFF"sv)) {
        return ImageFormat::Jpeg;
    }
    if (StartsWith(head, 0, "\x89PNG\r\n\x1A\n"sv)) {
        return ImageFormat::Png;
    }
    // Classic TIFF (42) and BigTIFF (43), in either byte order.
    if (StartsWith(head, 0, "II\x2A\x00"sv) || StartsWith(head, 0, "MM\x00\x2A"sv) ||
        StartsWith(head, 0, "II\x2B\x00"sv) || StartsWith(head, 0, "MM\x00\x2B"sv)) {
        return ImageFormat::Tiff;
    }
    if (StartsWith(head, 0, "GIF87a") || StartsWith(head, 0, "GIF89a")) {
        return ImageFormat::Gif;
    }
    // RIFF is a container shared with other kinds of file, such as WAV sound, so the form type at
    // offset 8 decides.
    if (StartsWith(head, 0, "RIFF") && StartsWith(head, 8, "WEBP")) {
        return ImageFormat::Webp;
    }
    if (IsHeif(head)) {
        return ImageFormat::Heif;
    }
    if (StartsWith(head, 0, "%PDF-")) {
        return ImageFormat::Pdf;
    }
    return std::nullopt;
}

const wchar_t* ImageFormatName(ImageFormat format) {
    switch (format) {
        case ImageFormat::Jpeg:
            return L"JPEG Image";
        case ImageFormat::Png:
            return L"PNG Image";
        case ImageFormat::Tiff:
            return L"TIFF Image";
        case ImageFormat::Gif:
            return L"GIF Image";
        case ImageFormat::Webp:
            return L"WebP Image";
        case ImageFormat::Heif:
            return L"HEIF Image";
        case ImageFormat::Pdf:
            return L"PDF Document";
    }
    return L"Image";
}
