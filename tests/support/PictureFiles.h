// Picture files made for a test: a colour gradient of the given size in JPEG (baseline or
// progressive), TIFF, PNG or a one-band grey TIFF, stating the given resolution, or none at all.
#pragma once

#include <optional>
#include <string>

enum class PictureFormat { Jpeg, ProgressiveJpeg, Tiff, Png, GreyTiff, MultiPageTiff };

struct PictureSpec {
    PictureFormat format = PictureFormat::Jpeg;
    int width = 64;
    int height = 48;
    // Dots per inch the file states; nullopt (JPEG only): the file states no resolution.
    std::optional<double> dpi = 72.0;
    // The Exif orientation tag to write (JPEG only); 0 for none.
    int orientation = 0;
};

// Writes the picture to the Linux path; false when the image library cannot.
bool WritePicture(const std::string& path, const PictureSpec& layout);
