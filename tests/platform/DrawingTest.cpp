// Drawing on device contexts of windows, and owner-drawn buttons painted by their owner when
// shown and after they are invalidated, as the window system does; what they drew in the dump.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/afx/PaintRecord.h"
#include "platform/afx/WindowDump.h"
#include "platform/afx/Wnd.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiPlus.h"
#include "platform/gdi/OwnerDraw.h"
#include "platform/gdi/SysColor.h"

namespace {

// An owner window that draws its owner-drawn buttons: a line and a text, and counts calls.
class COwner : public CWnd {
public:
    std::vector<UINT> actions;
    int drawn = 0;

protected:
    void OnDrawItem(int id, DRAWITEMSTRUCT* item) {
        actions.push_back(item->itemAction);
        EXPECT_EQ(static_cast<UINT>(id), item->CtlID);
        EXPECT_EQ(item->CtlType, ODT_BUTTON);
        if (item->itemAction == ODA_DRAWENTIRE) {
            CDC* dc = CDC::FromHandle(item->hDC);
            dc->MoveTo(0, 0);
            dc->LineTo(item->rcItem.right, item->rcItem.bottom);
            dc->TextOut(1, 2, CString::Formatted(L"#%d", ++drawn));
        }
        CWnd::OnDrawItem(id, item);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(COwner, CWnd)
    ON_WM_DRAWITEM()
END_MESSAGE_MAP()

class DrawingTest : public testing::Test {
protected:
    void SetUp() override {
        m_top = CreateWindowRecord(WindowClass::Dialog, nullptr, 0, L"Owner", WS_VISIBLE, {10, 10, 210, 110});
        m_top->templateName = L"1";
        m_owner.Attach(m_top);
        m_button = CreateWindowRecord(WindowClass::Button, m_top, 7, L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW,
                                      {5, 6, 45, 26});
    }
    void TearDown() override { DestroyWindow(m_top); }
    COwner m_owner;
    HWND m_top = nullptr;
    HWND m_button = nullptr;
};

TEST_F(DrawingTest, OwnerDrawnButtonIsPaintedWhenShownAndAfterInvalidate) {
    EXPECT_TRUE(m_owner.actions.empty()) << "painting waits until someone looks";
    ASSERT_EQ(CPaintRecord::Instance().Items(m_button).size(), 2u);
    EXPECT_EQ(m_owner.drawn, 1);
    // Looking again paints nothing new.
    CPaintRecord::Instance().Items(m_button);
    EXPECT_EQ(m_owner.drawn, 1);

    InvalidateRect(m_button, nullptr, TRUE);
    const auto& items = CPaintRecord::Instance().Items(m_button);
    EXPECT_EQ(m_owner.drawn, 2);
    ASSERT_EQ(items.size(), 2u) << "a paint starts afresh";
    EXPECT_EQ(items[1].text, L"#2");

    // Hidden: no paint until it is shown again.
    ShowWindow(m_button, SW_HIDE);
    InvalidateRect(m_button, nullptr, TRUE);
    CPaintRecord::Instance().UpdateWindows();
    EXPECT_EQ(m_owner.drawn, 2);
    ShowWindow(m_button, SW_SHOW);
    CPaintRecord::Instance().UpdateWindows();
    EXPECT_EQ(m_owner.drawn, 3);

    // Focus and selection changes come with their own actions.
    SendDrawItem(m_button, ODA_FOCUS);
    EXPECT_EQ(m_owner.actions.back(), ODA_FOCUS);
    EXPECT_EQ(CPaintRecord::Instance().Items(m_button).size(), 2u);
}

TEST_F(DrawingTest, DumpShowsWhatTheControlDrew) {
    CreateWindowRecord(WindowClass::Button, m_top, 8, L"Plain", WS_CHILD | WS_VISIBLE, {50, 6, 90, 26});
    EXPECT_EQ(DumpWindow(m_top, false),
              "window 1 \"Owner\"\n"
              "7 Button \"\" @5,6,40,20\n"
              "  line 0,0 40,20\n"
              "  text 1,2 \"#1\"\n"
              "8 Button \"Plain\" @50,6,40,20 alt=P\n");
    EXPECT_EQ(m_owner.actions, std::vector<UINT>{ODA_DRAWENTIRE});
}

TEST_F(DrawingTest, DeviceContextRecordsInClientCoordinates) {
    // The button's first paint, still waiting, would start its record afresh.
    CPaintRecord::Instance().UpdateWindows();
    HDC dc = GetDC(m_button);
    EXPECT_EQ(WindowFromDC(dc), m_button);
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
    EXPECT_EQ(SetBkMode(dc, 99), 0);
    EXPECT_EQ(GetBkMode(dc), TRANSPARENT);

    POINT previous;
    MoveToEx(dc, 3, 4, nullptr);
    LineTo(dc, 9, 4);
    LineTo(dc, 9, 10);  // continues from the end of the last line
    MoveToEx(dc, 0, 0, &previous);
    EXPECT_EQ(previous.x, 9);

    SIZE size;
    ASSERT_TRUE(GetTextExtentPoint32W(dc, L"1600", -1, &size));
    EXPECT_EQ(size.cx, 24);
    EXPECT_EQ(size.cy, 12);
    ASSERT_TRUE(GetTextExtentPoint32W(dc, L"22.2", 4, &size));
    EXPECT_EQ(size.cx, 21);

    RECT rect = {0, 8, 40, 20};
    EXPECT_EQ(DrawTextW(dc, L"1600", -1, &rect, DT_CENTER | DT_TOP), 12);
    RECT right = {0, 0, 40, 20};
    DrawTextW(dc, L"ab", -1, &right, DT_RIGHT | DT_SINGLELINE | DT_VCENTER);
    RECT lines = {0, 0, 40, 40};
    EXPECT_EQ(DrawTextW(dc, L"a\r\nbb", -1, &lines, DT_LEFT), 24);
    RECT calc = {2, 3, 0, 0};
    DrawTextW(dc, L"abc", -1, &calc, DT_CALCRECT);
    EXPECT_EQ(calc.right, 20);
    EXPECT_EQ(calc.bottom, 15);
    ReleaseDC(m_button, dc);

    // Drawn outside a paint, the items add to what the button last painted.
    const auto& items = CPaintRecord::Instance().Items(m_button);
    ASSERT_EQ(items.size(), 8u);
    EXPECT_EQ(items[2].from.x, 3);
    EXPECT_EQ(items[2].to.x, 9);
    EXPECT_EQ(items[3].from.y, 4);
    EXPECT_EQ(items[3].to.y, 10);
    EXPECT_EQ(items[4].from.x, 8);  // (40 - 24) / 2
    EXPECT_EQ(items[4].from.y, 8);
    EXPECT_EQ(items[5].from.x, 28);
    EXPECT_EQ(items[5].from.y, 4);  // (20 - 12) / 2
    EXPECT_EQ(items[6].text, L"a");
    EXPECT_EQ(items[7].text, L"bb");
    EXPECT_EQ(items[7].from.y, 12);

    // The screen's device context answers its capabilities and records nothing.
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSX), 96);
    EXPECT_TRUE(LineTo(screen, 5, 5));
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(CPaintRecord::Instance().Items(m_button).size(), 8u);
}

// A device context draws lines and text in the system's window text colour as it was when the
// context was taken (the view sets it from the palette); SetTextColor changes the text's only.
TEST_F(DrawingTest, DrawsInTheSystemColoursUnlessTold) {
    CPaintRecord::Instance().UpdateWindows();
    const COLORREF light = GetSysColor(COLOR_WINDOWTEXT);
    const int index[] = {COLOR_WINDOWTEXT, 99};
    const COLORREF yellow[] = {RGB(255, 255, 0), RGB(1, 2, 3)};
    EXPECT_FALSE(SetSysColors(2, index, yellow)) << "an unknown index";
    EXPECT_EQ(GetSysColor(COLOR_WINDOWTEXT), light) << "nothing set when one index is unknown";
    ASSERT_TRUE(SetSysColors(1, index, yellow));
    CPaintRecord::Instance().UpdateWindows();  // the repaint the change asked for
    HDC dc = GetDC(m_button);
    EXPECT_EQ(GetTextColor(dc), RGB(255, 255, 0));
    MoveToEx(dc, 0, 0, nullptr);
    LineTo(dc, 5, 0);
    TextOutW(dc, 0, 0, L"a", 1);
    EXPECT_EQ(SetTextColor(dc, RGB(0, 0, 255)), RGB(255, 255, 0));
    TextOutW(dc, 0, 0, L"b", 1);
    ReleaseDC(m_button, dc);
    const std::vector<DrawnItem> items = CPaintRecord::Instance().Items(m_button);
    ASSERT_GE(items.size(), 3u);
    const size_t n = items.size();
    EXPECT_EQ(items[n - 3].color, RGB(255, 255, 0));
    EXPECT_EQ(items[n - 2].color, RGB(255, 255, 0));
    EXPECT_EQ(items[n - 1].color, RGB(0, 0, 255));
    EXPECT_EQ(SetTextColor(nullptr, 0), CLR_INVALID);
    // A change of the colours paints every window again: what was drawn by hand is gone.
    const COLORREF back[] = {light};
    SetSysColors(1, index, back);
    EXPECT_LT(CPaintRecord::Instance().Items(m_button).size(), n);
}

TEST_F(DrawingTest, HostImageDrawnThroughAGraphicsObject) {
    const std::vector<BYTE> pixels(4 * 3 * 3 + 2 * 3, 0);
    GpImage* image = nullptr;
    ASSERT_EQ(GdipCreateBitmapFromScan0(4, 3, 14, PixelFormat24bppRGB, pixels.data(), &image), Ok);
    CPaintRecord::Instance().UpdateWindows();
    UINT width = 0;
    GdipGetImageWidth(image, &width);
    EXPECT_EQ(width, 4u);
    HDC dc = GetDC(m_button);
    GpGraphics* graphics = nullptr;
    ASSERT_EQ(GdipCreateFromHDC(dc, &graphics), Ok);
    EXPECT_EQ(GdipDrawImageRect(graphics, image, 1.0f, 2.4f, 30.0f, 10.6f), Ok);
    EXPECT_EQ(GdipDrawImageRect(graphics, image, 0, 0, INFINITY, 1), InvalidParameter);
    EXPECT_EQ(GdipDrawImageRect(graphics, nullptr, 0, 0, 1, 1), InvalidParameter);
    EXPECT_EQ(GdipDeleteGraphics(graphics), Ok);
    ReleaseDC(m_button, dc);
    const DrawnItem& drawn = CPaintRecord::Instance().Items(m_button).back();
    EXPECT_EQ(drawn.kind, DrawnItem::Kind::Bitmap);
    EXPECT_EQ(drawn.rect.left, 1);
    EXPECT_EQ(drawn.rect.top, 2);
    EXPECT_EQ(drawn.rect.right, 31);
    EXPECT_EQ(drawn.rect.bottom, 13);
    EXPECT_EQ(drawn.source.cx, 4);
    EXPECT_EQ(drawn.source.cy, 3);
    EXPECT_EQ(GdipDisposeImage(image), Ok);

    GpImage* bad = nullptr;
    EXPECT_EQ(GdipCreateBitmapFromScan0(4, 3, 11, PixelFormat24bppRGB, pixels.data(), &bad), InvalidParameter);
    EXPECT_EQ(GdipCreateBitmapFromScan0(0, 3, 12, PixelFormat24bppRGB, pixels.data(), &bad), InvalidParameter);
    EXPECT_EQ(bad, nullptr);
}

}  // namespace
