// Device contexts and the drawing calls on them. A device context of a window (GetDC with a
// window) draws into that window: every line, text and bitmap is recorded, in the window's
// client coordinates, as what the window shows (CPaintRecord). A device context of the whole
// screen (GetDC with a null window) answers the screen's capabilities and records nothing.
// GetDC and ReleaseDC are paired by the caller; a released device context is not used again.
//
// Text is measured with the dialog font's metrics (FontMetrics.h); DrawText and TextOut draw
// one line per line of the text. Lines are drawn with the current pen from the current
// position; their end point is not set, as the window system draws them.
#pragma once

#include <cstdint>

#include "platform/win32/WinTypes.h"

HDC GetDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC dc);
// The window a device context draws into; null for the screen's.
HWND WindowFromDC(HDC dc);
// LOGPIXELSX and LOGPIXELSY: the screen's logical dots per inch; 0 for other indexes.
int GetDeviceCaps(HDC dc, int index);

// Background modes: TRANSPARENT leaves the background under text as it is.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;
// Returns the previous mode; 0 for a null device context or an unknown mode.
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);

// The colour of text drawn from now on; returns the previous one (CLR_INVALID for a null
// device context). A new device context draws text and lines in the system's window text
// colour (SysColor.h).
constexpr std::uint32_t CLR_INVALID = 0xFFFFFFFF;
std::uint32_t SetTextColor(HDC dc, std::uint32_t color);
std::uint32_t GetTextColor(HDC dc);

// Moves the current position; the previous one goes to `previous` when given.
BOOL MoveToEx(HDC dc, int x, int y, LPPOINT previous);
// A line from the current position to (x, y), which becomes the current position.
BOOL LineTo(HDC dc, int x, int y);

// DrawText formats.
constexpr UINT DT_TOP = 0x0000;
constexpr UINT DT_LEFT = 0x0000;
constexpr UINT DT_CENTER = 0x0001;
constexpr UINT DT_RIGHT = 0x0002;
constexpr UINT DT_VCENTER = 0x0004;
constexpr UINT DT_BOTTOM = 0x0008;
constexpr UINT DT_SINGLELINE = 0x0020;
constexpr UINT DT_CALCRECT = 0x0400;
constexpr UINT DT_NOPREFIX = 0x0800;
// Draws the text into the rectangle, aligned by the format; count -1 reads to the terminator.
// Without DT_SINGLELINE each "\n" (an "\r" before it is dropped) starts a new line. Returns
// the height of the drawn text, 0 on failure. DT_CALCRECT draws nothing and sets the
// rectangle's right and bottom to the text's extent.
int DrawTextW(HDC dc, LPCWSTR text, int count, LPRECT rect, UINT format);
// Draws one line of text starting at (x, y).
BOOL TextOutW(HDC dc, int x, int y, LPCWSTR text, int count);
BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, SIZE* size);

// A device-independent bitmap's description as StretchDIBits reads it: rows top-down,
// 24 bits per pixel (red, green, blue), each row biWidth * 3 bytes.
struct BITMAPINFOHEADER {
    DWORD biSize = sizeof(BITMAPINFOHEADER);
    LONG biWidth = 0;
    LONG biHeight = 0;
    WORD biPlanes = 1;
    WORD biBitCount = 24;
};
constexpr UINT DIB_RGB_COLORS = 0;
constexpr DWORD SRCCOPY = 0x00CC0020;
// Draws the source part of the bitmap scaled into the destination rectangle. Returns the
// number of rows drawn, 0 when the bitmap or a size is invalid.
int StretchDIBits(HDC dc, int xDest, int yDest, int widthDest, int heightDest, int xSrc,
                  int ySrc, int widthSrc, int heightSrc, const void* bits,
                  const BITMAPINFOHEADER* info, UINT usage, DWORD rop);
