// The imaging operations on picture files that the tests make: sizes as stored, thumbnails
// of exactly the asked size in 24-bit colour, the loaders a document may reach, and failures
// that leave the out-arguments alone.
#include "siblings/imaging/ImageOps.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/gdi/DC.h"
#include "platform/afx/PaintRecord.h"
#include "siblings/imaging/Dib.h"
#include "siblings/imaging/PIsm.h"
#include "support/PictureFiles.h"
#include "support/TestProfile.h"

namespace {

struct IsmDelete {
    void operator()(PIsm* ism) const { delete ism; }
};
using IsmPtr = std::unique_ptr<PIsm, IsmDelete>;

struct DibDelete {
    void operator()(HDIB dib) const { ISM_DeleteDIB(dib); }
};
using DibPtr = std::unique_ptr<HDIB__, DibDelete>;

// A one-page PDF of 200 x 100 points, written with correct cross-reference offsets.
std::string MinimalPdf() {
    const std::string objects[] = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] >>",
    };
    std::string pdf = "%PDF-1.4\n";
    std::string xref = "xref\n0 4\n0000000000 65535 f \n";
    for (int i = 0; i < 3; ++i) {
        char entry[32];
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", pdf.size());
        xref += entry;
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const size_t start = pdf.size();
    pdf += xref + "trailer\n<< /Size 4 /Root 1 0 R >>\nstartxref\n" + std::to_string(start) + "\n%%EOF\n";
    return pdf;
}

class ImageOpsTest : public testing::Test {
protected:
    std::wstring Picture(const std::string& name, PictureSpec layout) {
        m_profile.WriteFile("Docs/" + name, "");
        EXPECT_TRUE(WritePicture(m_profile.LinuxPath("Docs/" + name), layout));
        return L"C:\\Docs\\" + std::wstring(name.begin(), name.end());
    }
    std::wstring File(const std::string& name, const std::string& bytes) {
        m_profile.WriteFile("Docs/" + name, bytes);
        return L"C:\\Docs\\" + std::wstring(name.begin(), name.end());
    }
    TestProfile m_profile;
};

TEST_F(ImageOpsTest, OpenReadsStoredSizeAndFormat) {
    struct Case {
        const char* name;
        std::string file;
        PictureSpec layout;
        int width, height;
        const wchar_t* type;
    };
    const Case cases[] = {
        {"JPEG", "a.jpg", {PictureFormat::Jpeg, 320, 200}, 320, 200, L"JPEG Image"},
        {"progressive JPEG", "p.jpg", {PictureFormat::ProgressiveJpeg, 64, 80}, 64, 80, L"JPEG Image"},
        // Orientation 6 would turn it upright to 48 x 64: the stored size is kept.
        {"JPEG with an orientation tag", "o.jpg", {PictureFormat::Jpeg, 64, 48, 72.0, 6}, 64, 48, L"JPEG Image"},
        {"TIFF", "a.tif", {PictureFormat::Tiff, 90, 30}, 90, 30, L"TIFF Image"},
        {"multi-page TIFF: the first page", "m.tif", {PictureFormat::MultiPageTiff, 40, 30}, 40, 30, L"TIFF Image"},
        {"grey TIFF", "g.tif", {PictureFormat::GreyTiff, 33, 11}, 33, 11, L"TIFF Image"},
        {"PNG", "a.png", {PictureFormat::Png, 17, 9}, 17, 9, L"PNG Image"},
        // The name holds what the image library would otherwise read as load options.
        {"brackets in the name", "a[page=1].png", {PictureFormat::Png, 5, 4}, 5, 4, L"PNG Image"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring path = Picture(c.file, c.layout);
        IsmPtr ism(new PIsm);
        ASSERT_TRUE(ISM_OpenImage2ISM(path.c_str(), ism.get(), 15, 0));
        EXPECT_EQ(ISM_GetImageWidthFromIsm(ism.get()), c.width);
        EXPECT_EQ(ISM_GetImageHeightFromIsm(ism.get()), c.height);
        wchar_t type[64] = {};
        ASSERT_TRUE(ISM_GetImageTypeFromIsm(ism.get(), type, 64));
        EXPECT_STREQ(type, c.type);
        // A thumbnail of exactly the asked size, in 24-bit colour, never turned.
        ASSERT_TRUE(ISM_FioGetThumbnail(ism.get(), path.c_str(), 20, 10));
        const auto* dib = static_cast<const HDIB__*>(ism->GetDIB());
        ASSERT_NE(dib, nullptr);
        EXPECT_EQ(dib->width, 20);
        EXPECT_EQ(dib->height, 10);
        EXPECT_EQ(dib->bits.size(), 20u * 10u * 3u);
    }
}

TEST_F(ImageOpsTest, ThumbnailKeepsThePicture) {
    // Red rises to the right and green downwards.
    const std::wstring path = Picture("g.png", {PictureFormat::Png, 200, 100});
    IsmPtr ism(new PIsm);
    ASSERT_TRUE(ISM_FioGetThumbnail(ism.get(), path.c_str(), 20, 10));
    const auto* dib = static_cast<const HDIB__*>(ism->GetDIB());
    auto pixel = [&](int x, int y, int band) { return dib->bits[(static_cast<size_t>(y) * 20 + x) * 3 + band]; };
    EXPECT_LT(pixel(1, 5, 0) + 150, pixel(18, 5, 0));
    EXPECT_LT(pixel(10, 1, 1) + 150, pixel(10, 8, 1));
    EXPECT_LT(pixel(10, 5, 2), 10);
    // A grey picture comes back with three equal bands.
    const std::wstring grey = Picture("grey.tif", {PictureFormat::GreyTiff, 200, 100});
    ASSERT_TRUE(ISM_FioGetThumbnail(ism.get(), grey.c_str(), 20, 10));
    dib = static_cast<const HDIB__*>(ism->GetDIB());
    EXPECT_EQ(pixel(18, 5, 0), pixel(18, 5, 1));
    EXPECT_EQ(pixel(18, 5, 0), pixel(18, 5, 2));
    EXPECT_GT(pixel(18, 5, 0), 200);
}

TEST_F(ImageOpsTest, BitmapOfAnOpenedPictureFitsTheBoxWithoutEnlarging) {
    struct Case {
        int width, height, dibWidth, dibHeight;
    };
    for (const Case& c : {Case{1000, 500, 256, 128}, Case{300, 600, 128, 256}, Case{64, 48, 64, 48}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const std::wstring path = Picture("box.jpg", {PictureFormat::Jpeg, c.width, c.height});
        IsmPtr ism(new PIsm);
        ASSERT_TRUE(ISM_OpenImage2ISM(path.c_str(), ism.get(), 15, 0));
        HDIB made = nullptr;
        int width = 0;
        int height = 0;
        ASSERT_TRUE(ISM_CreateThumbnailFromISM(ism.get(), &made, &width, &height));
        DibPtr owned(made);
        EXPECT_EQ(made->width, c.dibWidth);
        EXPECT_EQ(made->height, c.dibHeight);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
    }
}

TEST_F(ImageOpsTest, RescaleAndDraw) {
    DibPtr source(ISM_CreateDIB(100, 50));
    HDIB target = nullptr;
    int width = 10;
    int height = 7;
    HDIB from = source.get();
    ASSERT_TRUE(ISM_RescaleFromDIB2DIB(&from, &target, &width, &height));
    DibPtr owned(target);
    EXPECT_EQ(target->width, 10);
    EXPECT_EQ(target->height, 7);

    HWND window = CreateWindowRecord(WindowClass::Static, nullptr, 1, L"", WS_VISIBLE, {0, 0, 50, 50});
    HDC dc = GetDC(window);
    EXPECT_TRUE(ISM_DrawDib(CDC::FromHandle(dc), &target, 0, 0, window, RECT{3, 4, 13, 11}, 1));
    ReleaseDC(window, dc);
    const auto& items = CPaintRecord::Instance().Items(window);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].rect.left, 3);
    EXPECT_EQ(items[0].rect.bottom, 11);
    EXPECT_EQ(items[0].source.cx, 10);
    DestroyWindow(window);

    // Failures leave the target as it was.
    HDIB untouched = nullptr;
    int zero = 0;
    HDIB none = nullptr;
    EXPECT_FALSE(ISM_RescaleFromDIB2DIB(&from, &untouched, &zero, &height));
    EXPECT_FALSE(ISM_RescaleFromDIB2DIB(&none, &untouched, &width, &height));
    EXPECT_FALSE(ISM_RescaleFromDIB2DIB(nullptr, &untouched, &width, &height));
    EXPECT_EQ(untouched, nullptr);
    EXPECT_FALSE(ISM_DrawDib(nullptr, &target, 0, 0, nullptr, RECT{}, 1));
}

TEST_F(ImageOpsTest, DocumentsReachOnlyTrustedLoadersAndPdf) {
    const std::wstring pdf = File("doc.pdf", MinimalPdf());
    IsmPtr ism(new PIsm);
    ASSERT_TRUE(ISM_OpenImage2ISM(pdf.c_str(), ism.get(), 15, 0));
    wchar_t type[64] = {};
    ISM_GetImageTypeFromIsm(ism.get(), type, 64);
    EXPECT_STREQ(type, L"PDF Document");
    EXPECT_TRUE(ISM_FioGetThumbnail(ism.get(), pdf.c_str(), 40, 20));

    struct Case {
        const char* name;
        std::string file;
        std::string bytes;
    };
    const Case blocked[] = {
        {"a text file of numbers", "bad-matrix.txt", "2 2\n1 2\n3 4\n"},
        {"an SVG drawing", "bad-drawing.svg",
         "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"><rect width=\"10\" height=\"10\"/></svg>"},
        {"comma-separated values", "bad-values.csv", "1,2\n3,4\n"},
        {"a truncated JPEG header", "bad-truncated.jpg", std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10)},
        {"random bytes", "bad-random.png", std::string(300, '\x5A')},
        {"an empty file", "bad-empty.jpg", ""},
    };
    for (const Case& c : blocked) {
        SCOPED_TRACE(c.name);
        const std::wstring path = File(c.file, c.bytes);
        IsmPtr other(new PIsm);
        EXPECT_FALSE(ISM_OpenImage2ISM(path.c_str(), other.get(), 15, 0));
        EXPECT_FALSE(ISM_FioGetThumbnail(other.get(), path.c_str(), 20, 10));
        EXPECT_EQ(other->GetDIB(), nullptr);
        EXPECT_EQ(ISM_GetImageWidthFromIsm(other.get()), 0);
    }
}

TEST_F(ImageOpsTest, PathsAndSizesThatFail) {
    const std::wstring path = Picture("a.jpg", {PictureFormat::Jpeg, 64, 48});
    IsmPtr ism(new PIsm);
    EXPECT_FALSE(ISM_OpenImage2ISM(L"Docs\\a.jpg", ism.get(), 15, 0));
    EXPECT_FALSE(ISM_OpenImage2ISM(L"srv/docs/a.jpg", ism.get(), 15, 0));
    EXPECT_FALSE(ISM_OpenImage2ISM(L"C:\\Docs\\missing.jpg", ism.get(), 15, 0));
    EXPECT_FALSE(ISM_OpenImage2ISM(nullptr, ism.get(), 15, 0));
    EXPECT_FALSE(ISM_OpenImage2ISM(path.c_str(), nullptr, 15, 0));
    EXPECT_FALSE(ISM_FioGetThumbnail(ism.get(), path.c_str(), 0, 10));
    EXPECT_FALSE(ISM_FioGetThumbnail(ism.get(), path.c_str(), 10, -1));
    EXPECT_FALSE(ISM_FioGetThumbnail(nullptr, path.c_str(), 10, 10));
    HDIB dib = nullptr;
    int w = 5;
    int h = 5;
    EXPECT_FALSE(ISM_CreateThumbnailFromISM(ism.get(), &dib, &w, &h));  // nothing open
    EXPECT_EQ(dib, nullptr);
    EXPECT_EQ(w, 5);
    EXPECT_EQ(ISM_CreateDIB(0, 5), nullptr);
    EXPECT_EQ(ISM_CreateDIB(70000, 70000), nullptr);
}

TEST_F(ImageOpsTest, StatedResolutionOfWrittenFiles) {
    int x = -1;
    int y = -1;
    ASSERT_TRUE(ISM_GetStatedResolution(Picture("r.jpg", {PictureFormat::Jpeg, 8, 8, 300.0}).c_str(), &x, &y));
    EXPECT_EQ(x, 11811);
    EXPECT_EQ(y, 11811);
    ASSERT_TRUE(ISM_GetStatedResolution(Picture("r.tif", {PictureFormat::Tiff, 8, 8, 72.0}).c_str(), &x, &y));
    EXPECT_EQ(x, 2835);
    ASSERT_TRUE(ISM_GetStatedResolution(Picture("r.png", {PictureFormat::Png, 8, 8, 96.0}).c_str(), &x, &y));
    EXPECT_EQ(x, 3780);
    x = y = -1;
    EXPECT_FALSE(ISM_GetStatedResolution(Picture("n.jpg", {PictureFormat::Jpeg, 8, 8, std::nullopt}).c_str(), &x, &y));
    EXPECT_EQ(x, -1);
}

}  // namespace
