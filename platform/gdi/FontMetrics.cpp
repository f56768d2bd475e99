/*
 * Measures text by adding fixed character widths, with no kerning; characters in neither list
 * count as normal.
 */
#include "FontMetrics.h"

namespace {

constexpr std::wstring_view kNarrow = L" .,:;'!|iIjl()[]`";
constexpr std::wstring_view kWide = L"MWmw@%";
constexpr int kNarrowWidth = 3;
constexpr int kNormalWidth = 6;
constexpr int kWideWidth = 9;

}  // namespace

int CharWidth(wchar_t c) {
    if (kNarrow.find(c) != std::wstring_view::npos) {
        return kNarrowWidth;
    }
    if (kWide.find(c) != std::wstring_view::npos) {
        return kWideWidth;
    }
    return kNormalWidth;
}

// "Will" is 9 + 3 + 3 + 3 = 18 wide, and an empty line keeps the full height.
SIZE TextExtent(std::wstring_view line) {
    SIZE size;
    for (wchar_t c : line) {
        size.cx += CharWidth(c);
    }
    size.cy = kFontLineHeight;
    return size;
}
