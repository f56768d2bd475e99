/*
 * Holds one process-wide table of system colours that starts with a light palette and can be
 * overwritten in batches. Reads and writes go through the same range check, and a batch that
 * alters a colour invalidates all windows.
 */
#include "SysColor.h"

#include <array>

#include "platform/afx/WindowModel.h"

namespace {

// Built on first use, so a caller running during static initialisation also finds it filled.
std::array<COLORREF, kSysColorCount>& Colors() {
    static std::array<COLORREF, kSysColorCount> colors = [] {
        std::array<COLORREF, kSysColorCount> c{};
        c.fill(RGB(0, 0, 0));
        c[COLOR_WINDOW] = RGB(255, 255, 255);
        c[COLOR_WINDOWTEXT] = RGB(0, 0, 0);
        c[COLOR_HIGHLIGHT] = RGB(0, 120, 215);
        c[COLOR_HIGHLIGHTTEXT] = RGB(255, 255, 255);
        c[COLOR_BTNFACE] = RGB(240, 240, 240);
        c[COLOR_BTNSHADOW] = RGB(160, 160, 160);
        c[COLOR_GRAYTEXT] = RGB(109, 109, 109);
        c[COLOR_BTNTEXT] = RGB(0, 0, 0);
        c[COLOR_BTNHIGHLIGHT] = RGB(255, 255, 255);
        return c;
    }();
    return colors;
}

bool Known(int index) { return index >= 0 && index < kSysColorCount; }

}  // namespace

COLORREF GetSysColor(int index) { return Known(index) ? Colors()[index] : RGB(0, 0, 0); }

BOOL SetSysColors(int count, const int* indexes, const COLORREF* colors) {
    if (count < 0 || (count > 0 && (indexes == nullptr || colors == nullptr))) {
        return FALSE;
    }
    // All indexes are checked before the first write, so a bad one leaves the table untouched.
    for (int i = 0; i < count; ++i) {
        if (!Known(indexes[i])) {
            return FALSE;
        }
    }
    bool changed = false;
    for (int i = 0; i < count; ++i) {
        // Compare before storing; if an index is repeated, its last colour stays.
        changed = changed || Colors()[indexes[i]] != colors[i];
        Colors()[indexes[i]] = colors[i];
    }
    // Whatever was drawn in the old colours is drawn again.
    if (changed) {
        InvalidateAllWindows();
    }
    return TRUE;
}
