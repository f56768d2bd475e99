// The File Content page's preview and dimension marks as a person sees them: what frame 1048
// and the mark buttons 1046 and 1047 drew, from each source of the picture.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/afx/PaintRecord.h"
#include "platform/afx/StepAgent.h"
#include "platform/gdi/GdiPlus.h"
#include "platform/gdi/OwnerDraw.h"
#include "platform/win32/DriveNamespace.h"
#include "qdprop/ShowFileProp.h"
#include "siblings/imaging/Dib.h"
#include "support/PictureFiles.h"
#include "support/TestProfile.h"

namespace {

// kFrame takes the picture, the two mark ids take its dimension lines, and kUnit is the control
// whose item 1 switches the marks away from pixels.
constexpr int kFrame = 1048, kWidthMark = 1046, kHeightMark = 1047, kUnit = 1045;

using Drawn = std::vector<std::string>;

std::string Point(const POINT& p) { return std::to_string(p.x) + "," + std::to_string(p.y); }

// What the control last drew, one item a line as the dump shows it.
Drawn DrawnBy(HWND control) {
    // Kinds without a case below add nothing, so an empty result means that no line, text or
    // bitmap was recorded.
    Drawn out;
    for (const DrawnItem& item : CPaintRecord::Instance().Items(control)) {
        switch (item.kind) {
            case DrawnItem::Kind::Line:
                out.push_back("line " + Point(item.from) + " " + Point(item.to));
                break;
            case DrawnItem::Kind::Text:
                out.push_back("text " + Point(item.from) + " " + win32::Narrow(item.text));
                break;
            case DrawnItem::Kind::Bitmap:
                // A bitmap is written as its left, top, width and height in the control, then the
                // size of its source. "@18,0,52,70 52x69" is thus a 52x69 bitmap stretched by one
                // row to 70.
                out.push_back("bitmap @" + Point({item.rect.left, item.rect.top}) + "," +
                              std::to_string(item.rect.right - item.rect.left) + "," +
                              std::to_string(item.rect.bottom - item.rect.top) + " " +
                              std::to_string(item.source.cx) + "x" + std::to_string(item.source.cy));
                break;
        }
    }
    return out;
}

struct PreviewView {
    Drawn frame, width, height;
};

// Shows the sheet, runs `act` on the File Content page (the first page shown for these
// records' sheets is File Content or Information: the page is chosen), then cancels.
PreviewView Show(FilePropRecord& record,
                 const std::function<void(WindowOperator&)>& act = [](WindowOperator&) {}) {
    PreviewView view;
    CStepAgent agent;
    agent.Then([&](WindowOperator& op) {
        HWND tab = GetDlgItem(op.Window(), 12320);
        // The page is looked up by its caption, not by a fixed index. Without a tab control or
        // such a caption, the page already showing stays.
        for (size_t i = 0; tab != nullptr && i < tab->items.size(); ++i) {
            if (tab->items[i] == L"File Content") {
                op.ShowPage(static_cast<int>(i));
            }
        }
        // The drawings are read after the test's own steps and before Cancel, so they show the
        // effect of those steps while the controls still exist.
        act(op);
        view.frame = DrawnBy(op.Control(kFrame));
        view.width = DrawnBy(op.Control(kWidthMark));
        view.height = DrawnBy(op.Control(kHeightMark));
        op.Click(IDCANCEL);
    });
    // The agent must be in place before ShowFileProp, because its step runs inside that call; view
    // and the failure flag are complete once it returns.
    ScopedAgent scoped(&agent);
    ShowFileProp(nullptr, &record, TRUE);
    EXPECT_FALSE(agent.HasFailed()) << agent.Failure();
    return view;
}

class PagePreviewTest : public testing::Test {
protected:
    // A picture record for C:\Docs\<name>, with the file written as given.
    FilePropRecord Picture(const std::string& name, uint32_t width, uint32_t height) {
        // Fills in the record alone; the file comes from Write. A test can therefore name a file
        // that does not exist or whose own size differs from the record's.
        FilePropRecord record;
        record.nKind = kKindPicture;
        record.strFolder = L"C:\\Docs\\";
        record.strName = win32::Widen(name);
        // The size goes into two pairs of fields, so a test can spoil one pair, as the server test
        // does with nWidth and nHeight, to show which one counts.
        record.nWidth = static_cast<int32_t>(width);
        record.nHeight = static_cast<int32_t>(height);
        record.dwPictureWidth = width;
        record.dwPictureHeight = height;
        return record;
    }
    std::string Write(const std::string& relative, PictureSpec layout) {
        const std::string path = m_profile.LinuxPath(relative);
        m_profile.WriteFile(relative, "");
        EXPECT_TRUE(WritePicture(path, layout));
        return path;
    }
    TestProfile m_profile;
};

// The marks of an 88x66 preview that covers rows 2 to 67. Ticks sit on its first and last pixel,
// so the far ones are at 88 - 1 = 87 and 68 - 1 = 67. The text is centred on the frame's middle,
// 44: four digits start at 32, three at 35 and one at 41.
const Drawn kWideWidthMark = {"line 0,0 0,8", "line 87,0 87,8", "line 0,4 87,4", "text 32,8 1600"};
const Drawn kWideHeightMark = {"line 0,2 8,2", "line 0,67 8,67", "line 4,2 4,67", "text 8,29 1200"};

TEST_F(PagePreviewTest, ThumbnailFromTheFileWithMarks) {
    Write("Docs/wide.jpg", {PictureFormat::Jpeg, 1600, 1200});
    FilePropRecord record = Picture("wide.jpg", 1600, 1200);
    const PreviewView view = Show(record);
    // 1600 / 88 is about 18.18 and 1200 / 70 about 17.14, so the width limits: 1200 / 18.18 gives
    // 66 rows, and (70 - 66) / 2 leaves 2 above.
    EXPECT_EQ(view.frame, Drawn{"bitmap @0,2,88,66 88x66"});
    EXPECT_EQ(view.width, kWideWidthMark);
    EXPECT_EQ(view.height, kWideHeightMark);
    EXPECT_EQ(record.hDib, nullptr);
}

TEST_F(PagePreviewTest, MarksOfATallPicture) {
    // The file is a tenth of the recorded size. The marks say 1200 and 1600, so their numbers come
    // from the record and not from the file.
    Write("Docs/tall.png", {PictureFormat::Png, 120, 160});
    FilePropRecord record = Picture("tall.png", 1200, 1600);
    const PreviewView view = Show(record);
    EXPECT_EQ(view.frame, Drawn{"bitmap @18,0,52,70 52x69"});
    EXPECT_EQ(view.width,
              (Drawn{"line 18,0 18,8", "line 69,0 69,8", "line 18,4 69,4", "text 32,8 1200"}));
    EXPECT_EQ(view.height,
              (Drawn{"line 0,0 8,0", "line 0,69 8,69", "line 4,0 4,69", "text 8,29 1600"}));
}

TEST_F(PagePreviewTest, ShortMarksUnderTwoPixels) {
    // 1 * 70 / 1000 rounds down to no width, so there is nothing to draw in the frame, while the
    // mark still needs two ticks that can be told apart.
    Write("Docs/thin.png", {PictureFormat::Png, 1, 1000});
    FilePropRecord record = Picture("thin.png", 1, 1000);
    record.dwPictureWidth = 1;
    const PreviewView view = Show(record);
    // The preview is 0 pixels wide: the width mark takes its short form at the frame's middle.
    EXPECT_EQ(view.width, (Drawn{"line 44,0 44,8", "line 46,0 46,8", "line 44,4 46,4", "text 41,8 1"}));
    EXPECT_TRUE(view.frame.empty());
}

TEST_F(PagePreviewTest, HostImageIsDrawnAloneAndTheFileIsNotRead) {
    // No file at all: the imaging library is not consulted.
    FilePropRecord record = Picture("missing.jpg", 1600, 1200);
    const std::vector<BYTE> pixels(30 * 20 * 3, 0x80);
    GpImage* image = nullptr;
    ASSERT_EQ(GdipCreateBitmapFromScan0(30, 20, 30 * 3, PixelFormat24bppRGB, pixels.data(), &image), Ok);
    record.pImage = image;
    HDIB hostBitmap = ISM_CreateDIB(16, 12);
    record.hDib = hostBitmap;
    const PreviewView view = Show(record);
    // The source is 30x20, so pImage wins over the 16x12 hDib. It is stretched to the place
    // computed from 1600x1200, not kept at its own 3:2 shape.
    EXPECT_EQ(view.frame, Drawn{"bitmap @0,2,88,66 30x20"});
    EXPECT_EQ(view.width, kWideWidthMark);
    EXPECT_EQ(record.hDib, hostBitmap);
    ISM_DeleteDIB(hostBitmap);
    GdipDisposeImage(image);
}

TEST_F(PagePreviewTest, HostBitmapIsRescaled) {
    FilePropRecord record = Picture("missing.jpg", 1600, 1200);
    HDIB hostBitmap = ISM_CreateDIB(160, 120);
    record.hDib = hostBitmap;
    const PreviewView view = Show(record);
    // The source reads 88x66 and not 160x120, so what is drawn is a scaled copy, and the host's
    // own bitmap stays in the record.
    EXPECT_EQ(view.frame, Drawn{"bitmap @0,2,88,66 88x66"});
    EXPECT_EQ(record.hDib, hostBitmap);
    ISM_DeleteDIB(hostBitmap);
}

TEST_F(PagePreviewTest, FrameStaysEmptyWithoutAPicture) {
    // The length is given because the bytes hold a zero: without it the string would end after
    // four bytes instead of ten.
    m_profile.WriteFile("Docs/bad-truncated.jpg", std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10));
    struct Case {
        const char* name;
        const char* file;
        uint32_t width, height;
        const wchar_t* folder;
    };
    const Case cases[] = {
        {"the file cannot be decoded", "bad-truncated.jpg", 1600, 1200, L"C:\\Docs\\"},
        {"no such file", "missing.jpg", 1600, 1200, L"C:\\Docs\\"},
        {"no picture size", "bad-truncated.jpg", 0, 0, L"C:\\Docs\\"},
        {"no folder", "missing.jpg", 1600, 1200, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FilePropRecord record = Picture(c.file, c.width, c.height);
        record.strFolder = c.folder;
        const PreviewView view = Show(record);
        EXPECT_TRUE(view.frame.empty());
    }
}

TEST_F(PagePreviewTest, DocumentThatIsNoPictureHasAPreviewButNoMarks) {
    Write("Docs/scan.jpg", {PictureFormat::Jpeg, 160, 120});
    FilePropRecord record = Picture("scan.jpg", 1600, 1200);
    // Drawing the frame and drawing the marks are decided apart: the kind turns off the marks even
    // though the record has a size.
    record.nKind = kKindDocument;
    const PreviewView view = Show(record);
    EXPECT_EQ(view.frame, Drawn{"bitmap @0,2,88,66 88x66"});
    EXPECT_TRUE(view.width.empty());
    EXPECT_TRUE(view.height.empty());
}

TEST_F(PagePreviewTest, ServerPictureWithLocalCopyGivesSizeAndBitmap) {
    Write("QDProp/Server/srv/docs/p.tif", {PictureFormat::Tiff, 400, 300});
    FilePropRecord record = Picture("p.tif", 1600, 1200);
    // A folder without a drive marks a server file, and its local copy is looked for under
    // QDProp/Server with the same relative path.
    record.strFolder = L"srv/docs";
    record.nWidth = record.nHeight = 7;  // not read for a server picture
    const PreviewView view = Show(record);
    // Cancelled, and still the record keeps the local copy's bitmap, now the host's.
    ASSERT_NE(record.hDib, nullptr);
    // 400x300 is scaled so that the longer side is 256: 300 * 256 / 400 = 192. The frame then gets
    // its own smaller 88x66 version.
    EXPECT_EQ(record.hDib->width, 256);
    EXPECT_EQ(record.hDib->height, 192);
    EXPECT_EQ(view.frame, Drawn{"bitmap @0,2,88,66 88x66"});
    EXPECT_EQ(view.width.back(), "text 35,8 400");
    EXPECT_EQ(view.height.back(), "text 8,29 300");
    // The bitmap belongs to the host after the call, so the test frees it.
    ISM_DeleteDIB(record.hDib);
}

TEST_F(PagePreviewTest, UnreadableLocalCopyGivesNoSizeAndNoMarks) {
    m_profile.WriteFile("QDProp/Server/srv/docs/bad-copy.jpg", std::string(500, 'y'));
    FilePropRecord record = Picture("bad-copy.jpg", 1600, 1200);
    record.strFolder = L"srv/docs";
    HDIB hostBitmap = ISM_CreateDIB(160, 120);
    record.hDib = hostBitmap;
    const PreviewView view = Show(record);
    EXPECT_EQ(record.hDib, hostBitmap);
    EXPECT_TRUE(view.width.empty());
    EXPECT_TRUE(view.height.empty());
    // The host's bitmap still gives the preview.
    EXPECT_EQ(view.frame, Drawn{"bitmap @0,2,88,66 88x66"});
    ISM_DeleteDIB(hostBitmap);
}

TEST_F(PagePreviewTest, RedrawsAfterUnitChangeAndIgnoresFocusAndSelection) {
    Write("Docs/wide.jpg", {PictureFormat::Jpeg, 160, 120});
    FilePropRecord record = Picture("wide.jpg", 1600, 1200);
    // 2835 pixels per metre are about 72 to the inch, so 1600 pixels make 22.2 inches and 1200
    // make 16.7, the texts expected below.
    record.nXPelsPerMeter = record.nYPelsPerMeter = 2835;
    Drawn afterFocus;
    const PreviewView view = Show(record, [&](WindowOperator& op) {
        DrawnBy(op.Control(kWidthMark));  // painted once
        SendDrawItem(op.Control(kWidthMark), ODA_FOCUS);
        SendDrawItem(op.Control(kWidthMark), ODA_SELECT);
        // Read before the unit changes, so anything the two messages added or cleared would show
        // up against the full mark.
        afterFocus = DrawnBy(op.Control(kWidthMark));
        op.Select(kUnit, 1);
    });
    EXPECT_EQ(afterFocus, kWideWidthMark);
    EXPECT_EQ(view.width.back(), "text 33,8 22.2");
    EXPECT_EQ(view.height.back(), "text 8,29 16.7");
}

}  // namespace
