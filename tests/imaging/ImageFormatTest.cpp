// Formats told by the first bytes alone, and a document that is no picture read no further
// than its head.
#include "siblings/imaging/ImageFormat.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "siblings/imaging/ImageOps.h"
#include "siblings/imaging/PIsm.h"
#include "support/PictureFiles.h"
#include "support/TestProfile.h"

namespace {

std::optional<ImageFormat> FormatOf(const std::string& head) {
    return ImageFormatOf(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(head.data()), head.size()));
}

TEST(ImageFormatTest, FirstBytesTellTheFormat) {
    using namespace std::string_literals;
    struct Case {
        const char* name;
        std::string head;
        std::optional<ImageFormat> format;
    };
    const Case cases[] = {
        {"JPEG", "\xFF\xD8\xFF\xE1\x00\x10"s, ImageFormat::Jpeg},
        {"PNG", "\x89PNG\r\n\x1A\n\0\0\0\rIHDR"s, ImageFormat::Png},
        {"TIFF, Intel order", "II\x2A\0\x08\0\0\0"s, ImageFormat::Tiff},
        {"TIFF, Motorola order", "MM\0\x2A\0\0\0\x08"s, ImageFormat::Tiff},
        {"BigTIFF", "II\x2B\0\x08\0\0\0"s, ImageFormat::Tiff},
        {"GIF", "GIF89a\x10\0"s, ImageFormat::Gif},
        {"WebP", "RIFF\x24\0\0\0WEBPVP8 "s, ImageFormat::Webp},
        {"HEIC", "\0\0\0\x18" "ftypheic\0\0\0\0"s, ImageFormat::Heif},
        {"AVIF", "\0\0\0\x1C" "ftypavif\0\0\0\0"s, ImageFormat::Heif},
        {"PDF", "%PDF-1.4\n"s, ImageFormat::Pdf},
        {"a WAV file is RIFF but no WebP", "RIFF\x24\0\0\0WAVEfmt "s, std::nullopt},
        {"an MP4 film has ftyp but no picture brand", "\0\0\0\x18" "ftypisom\0\0\0\0"s, std::nullopt},
        {"a TIFF byte order without its number", "II\0\0"s, std::nullopt},
        {"a cut JPEG signature", "\xFF\xD8"s, std::nullopt},
        {"text", "#?RADIANCE but no picture we read"s, std::nullopt},
        {"an office document", "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"s, std::nullopt},
        {"nothing", ""s, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FormatOf(c.head), c.format);
    }
}

// Bytes this process has read from files so far.
long long BytesRead() {
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value) {
        if (key == "rchar:") {
            return value;
        }
    }
    return -1;
}

TEST(ImageFormatTest, ADocumentThatIsNoPictureIsReadNoFurtherThanItsHead) {
    TestProfile profile;
    // Started on a picture first, so the image library's own start-up is not counted.
    profile.WriteFile("Docs/a.jpg", "");
    ASSERT_TRUE(WritePicture(profile.LinuxPath("Docs/a.jpg"), {PictureFormat::Jpeg, 16, 16}));
    std::unique_ptr<PIsm> warm(new PIsm);
    ASSERT_TRUE(ISM_OpenImage2ISM(L"C:\\Docs\\a.jpg", warm.get(), 15, 0));

    // 8 MiB without a line end: a probe looking for one reads all of it.
    profile.WriteFile("Docs/report.doc", "#?RADIANCE" + std::string(8 << 20, 'x'));
    const long long before = BytesRead();
    std::unique_ptr<PIsm> ism(new PIsm);
    EXPECT_FALSE(ISM_OpenImage2ISM(L"C:\\Docs\\report.doc", ism.get(), 15, 0));
    EXPECT_FALSE(ISM_FioGetThumbnail(ism.get(), L"C:\\Docs\\report.doc", 88, 70));
    int x = 0;
    int y = 0;
    EXPECT_FALSE(ISM_GetStatedResolution(L"C:\\Docs\\report.doc", &x, &y));
    EXPECT_LE(BytesRead() - before, 4096);
}

}  // namespace
