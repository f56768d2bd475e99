// The system colours, as the window system keeps them for every program: what owner-drawn
// content draws with (a device context's default pen and text colours are the window text
// colour), so that it reads on the desktop's palette, a dark one or high contrast included.
// The real-window view sets them from the desktop's palette before it shows a window and again
// whenever the palette changes; headless they are the classic light ones.
#pragma once

#include <cstdint>

#include "platform/win32/WinTypes.h"

using COLORREF = std::uint32_t;  // 0x00BBGGRR

constexpr COLORREF RGB(int r, int g, int b) {
    return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int GetRValue(COLORREF c) { return static_cast<int>(c & 0xFF); }
constexpr int GetGValue(COLORREF c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int GetBValue(COLORREF c) { return static_cast<int>((c >> 16) & 0xFF); }

constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_HIGHLIGHT = 13;
constexpr int COLOR_HIGHLIGHTTEXT = 14;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_BTNSHADOW = 16;
constexpr int COLOR_GRAYTEXT = 17;
constexpr int COLOR_BTNTEXT = 18;
constexpr int COLOR_BTNHIGHLIGHT = 20;
constexpr int kSysColorCount = 31;

// The colour of the display element `index`; 0 (black) for an unknown index.
COLORREF GetSysColor(int index);
// Sets `count` elements at once, and every window is painted again when one changed; FALSE,
// with nothing changed, when an index is unknown.
BOOL SetSysColors(int count, const int* indexes, const COLORREF* colors);
