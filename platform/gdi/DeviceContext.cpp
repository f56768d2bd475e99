/*
 * Turns drawing calls into DrawnItem records for the context's window instead of painting pixels.
 * The context carries the state between calls: the current position that LineTo starts from and
 * moves, and the colours copied into each item when it is made. DrawTextW splits and aligns its
 * text, then passes each line to TextOutW; lines, text and bitmaps all end in Record. Contexts
 * come from GetDC and must be given back through ReleaseDC, which frees them.
 */
#include "DeviceContext.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "DC.h"
#include "DeviceContextState.h"
#include "FontMetrics.h"
#include "platform/afx/Desktop.h"
#include "platform/afx/PaintRecord.h"

namespace {

void Record(HDC dc, DrawnItem item) {
    // A screen context has no window, so its items are dropped here while the drawing calls still
    // report success.
    if (dc->window != nullptr) {
        CPaintRecord::Instance().Add(dc->window, std::move(item));
    }
}

std::wstring_view TextOf(LPCWSTR text, int count) {
    if (text == nullptr) {
        return {};
    }
    // Any negative count, not only -1, means that the text runs to its terminator. The view
    // borrows the caller's buffer.
    return count < 0 ? std::wstring_view(text) : std::wstring_view(text, static_cast<size_t>(count));
}

std::vector<std::wstring_view> SplitLines(std::wstring_view text, bool singleLine) {
    std::vector<std::wstring_view> lines;
    if (singleLine) {
        lines.push_back(text);
        return lines;
    }
    // There is always at least one line, and a trailing newline adds an empty one: "a\r\nb\n"
    // gives "a", "b" and "".
    size_t start = 0;
    while (true) {
        const size_t end = text.find(L'\n', start);
        // At the last line end is npos, which substr takes as "to the end"; otherwise the length
        // is counted from start.
        std::wstring_view line = text.substr(start, end == std::wstring_view::npos ? end : end - start);
        if (!line.empty() && line.back() == L'\r') {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        if (end == std::wstring_view::npos) {
            return lines;
        }
        start = end + 1;
    }
}

}  // namespace

HDC GetDC(HWND hwnd) {
    if (hwnd != nullptr && !IsWindow(hwnd)) {
        return nullptr;
    }
    auto* dc = new HDC__;
    dc->window = hwnd;
    return dc;
}

int ReleaseDC(HWND, HDC dc) {
    if (dc == nullptr) {
        return 0;
    }
    // This also destroys the CDC that FromHandle made, so the full definition of CDC has to be
    // included here.
    delete dc;
    return 1;
}

HWND WindowFromDC(HDC dc) { return dc != nullptr ? dc->window : nullptr; }

int GetDeviceCaps(HDC dc, int index) {
    if (dc == nullptr) {
        return 0;
    }
    switch (index) {
        case LOGPIXELSX:
            return CDesktop::Instance().LogPixelsX();
        case LOGPIXELSY:
            return CDesktop::Instance().LogPixelsY();
        default:
            return 0;
    }
}

int SetBkMode(HDC dc, int mode) {
    if (dc == nullptr || (mode != TRANSPARENT && mode != OPAQUE)) {
        return 0;
    }
    const int previous = dc->bkMode;
    dc->bkMode = mode;
    return previous;
}

int GetBkMode(HDC dc) { return dc != nullptr ? dc->bkMode : 0; }

BOOL MoveToEx(HDC dc, int x, int y, LPPOINT previous) {
    if (dc == nullptr) {
        return FALSE;
    }
    if (previous != nullptr) {
        *previous = dc->position;
    }
    dc->position = {x, y};
    return TRUE;
}

std::uint32_t SetTextColor(HDC dc, std::uint32_t color) {
    if (dc == nullptr) {
        return CLR_INVALID;
    }
    const COLORREF previous = dc->textColor;
    dc->textColor = color;
    return previous;
}

std::uint32_t GetTextColor(HDC dc) { return dc != nullptr ? dc->textColor : CLR_INVALID; }

BOOL LineTo(HDC dc, int x, int y) {
    if (dc == nullptr) {
        return FALSE;
    }
    DrawnItem item;
    item.kind = DrawnItem::Kind::Line;
    // The start must be read before the position moves. From (0, 0), LineTo(10, 0) and LineTo(10,
    // 5) record two joined segments, the second starting at (10, 0).
    item.from = dc->position;
    item.to = {x, y};
    item.color = dc->penColor;
    Record(dc, std::move(item));
    dc->position = {x, y};
    return TRUE;
}

BOOL TextOutW(HDC dc, int x, int y, LPCWSTR text, int count) {
    if (dc == nullptr || text == nullptr) {
        return FALSE;
    }
    DrawnItem item;
    item.kind = DrawnItem::Kind::Text;
    item.from = {x, y};
    item.text = std::wstring(TextOf(text, count));
    item.color = dc->textColor;
    Record(dc, std::move(item));
    return TRUE;
}

BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, SIZE* size) {
    // A null text is accepted with a count of 0 and measures as an empty line.
    if (dc == nullptr || size == nullptr || (text == nullptr && count != 0)) {
        return FALSE;
    }
    *size = TextExtent(TextOf(text, count));
    return TRUE;
}

int DrawTextW(HDC dc, LPCWSTR text, int count, LPRECT rect, UINT format) {
    if (dc == nullptr || text == nullptr || rect == nullptr) {
        return 0;
    }
    const std::vector<std::wstring_view> lines =
        SplitLines(TextOf(text, count), (format & DT_SINGLELINE) != 0);
    const int height = static_cast<int>(lines.size()) * kFontLineHeight;
    if ((format & DT_CALCRECT) != 0) {
        LONG width = 0;
        for (std::wstring_view line : lines) {
            width = std::max(width, TextExtent(line).cx);
        }
        rect->right = rect->left + width;
        rect->bottom = rect->top + height;
        return height;
    }
    int y = rect->top;
    // Vertical alignment applies to a single line only, as in the window system.
    if ((format & DT_SINGLELINE) != 0) {
        if ((format & DT_VCENTER) != 0) {
            // With top 10, bottom 40 and height 12 the text starts at 10 + (30 - 12) / 2 = 19.
            // Text taller than the rectangle starts above its top, as nothing is clipped here.
            y = rect->top + (rect->bottom - rect->top - height) / 2;
        } else if ((format & DT_BOTTOM) != 0) {
            y = rect->bottom - height;
        }
    }
    for (std::wstring_view line : lines) {
        const int width = TextExtent(line).cx;
        int x = rect->left;
        if ((format & DT_CENTER) != 0) {
            x = rect->left + (rect->right - rect->left - width) / 2;
        } else if ((format & DT_RIGHT) != 0) {
            x = rect->right - width;
        }
        // The temporary string lives until the call returns, and TextOutW copies it into its item.
        // An empty line is recorded too and still moves y down.
        TextOutW(dc, x, y, std::wstring(line).c_str(), static_cast<int>(line.size()));
        y += kFontLineHeight;
    }
    return height;
}

int StretchDIBits(HDC dc, int xDest, int yDest, int widthDest, int heightDest, int xSrc,
                  int ySrc, int widthSrc, int heightSrc, const void* bits,
                  const BITMAPINFOHEADER* info, UINT, DWORD) {
    // The offsets and sizes are checked so that the source part lies inside the bitmap. That bits
    // really holds the rows described is up to the caller.
    if (dc == nullptr || bits == nullptr || info == nullptr || info->biBitCount != 24 ||
        info->biWidth <= 0 || info->biHeight <= 0 || widthSrc <= 0 || heightSrc <= 0 ||
        xSrc < 0 || ySrc < 0 || xSrc + widthSrc > info->biWidth ||
        ySrc + heightSrc > info->biHeight) {
        return 0;
    }
    DrawnItem item;
    item.kind = DrawnItem::Kind::Bitmap;
    item.rect = {xDest, yDest, xDest + widthDest, yDest + heightDest};
    item.source = {widthSrc, heightSrc};
    // The view paints the real picture: keep the drawn part of the bitmap, not only its size.
    auto pixels = std::make_shared<std::vector<std::uint8_t>>(
        static_cast<size_t>(widthSrc) * static_cast<size_t>(heightSrc) * 3);
    const auto* rows = static_cast<const std::uint8_t*>(bits);
    // Rows are packed, without the padding to four bytes usual in Windows bitmaps. With biWidth
    // 10, xSrc 2 and ySrc 1 the copy starts at byte 1 * 30 + 6 = 36.
    const size_t stride = static_cast<size_t>(info->biWidth) * 3;
    const size_t rowBytes = static_cast<size_t>(widthSrc) * 3;
    for (int row = 0; row < heightSrc; ++row) {
        const std::uint8_t* from = rows + static_cast<size_t>(ySrc + row) * stride +
                                   static_cast<size_t>(xSrc) * 3;
        std::copy(from, from + rowBytes, pixels->begin() + static_cast<ptrdiff_t>(row * rowBytes));
    }
    item.pixels = std::move(pixels);
    Record(dc, std::move(item));
    return heightSrc;
}
