/*
 * Turns keys into page changes by sending PSM_SETCURSEL to the sheet. SheetKey steps round the
 * tabs and wraps, while TabsKey moves along them and stops at the ends. Both start from the tab
 * control's curSel and leave setting it to the sheet.
 */
#include "SheetKeys.h"

#include "WindowClasses.h"

namespace {

// Shows page `index` of the sheet when it has one other than the current.
void ShowPage(HWND sheet, HWND tabs, int index) {
    const int count = static_cast<int>(tabs->items.size());
    // Left on the first tab arrives as -1 and Right on the last as count; both are dropped here.
    if (index >= 0 && index < count && index != tabs->curSel) {
        SendMessageW(sheet, PSM_SETCURSEL, static_cast<WPARAM>(index), 0);
    }
}

// The sheet's tabs when it has any.
HWND TabsWithPages(HWND sheet) {
    HWND tabs = TabsOf(sheet);
    return IsWindow(tabs) && !tabs->items.empty() ? tabs : nullptr;
}

}  // namespace

bool SheetKey(HWND sheet, Key key) {
    int step = 0;
    switch (key) {
        case Key::CtrlTab:
        case Key::CtrlPageDown:
            step = 1;
            break;
        case Key::CtrlShiftTab:
        case Key::CtrlPageUp:
            step = -1;
            break;
        default:
            return false;
    }
    if (HWND tabs = TabsWithPages(sheet); tabs != nullptr) {
        const int count = static_cast<int>(tabs->items.size());
        // Adding count keeps the remainder from being negative: with 3 tabs, back from 0 gives (-1
        // % 3 + 3) % 3 = 2.
        ShowPage(sheet, tabs, ((tabs->curSel + step) % count + count) % count);
    }
    return true;
}

bool TabsKey(HWND tabs, Key key) {
    HWND sheet = tabs->parent;
    if (!IsWindow(sheet) || TabsWithPages(sheet) != tabs) {
        return false;
    }
    const int last = static_cast<int>(tabs->items.size()) - 1;
    switch (key) {
        case Key::Left:
            ShowPage(sheet, tabs, tabs->curSel - 1);
            return true;
        case Key::Right:
            ShowPage(sheet, tabs, tabs->curSel + 1);
            return true;
        case Key::Home:
            ShowPage(sheet, tabs, 0);
            return true;
        case Key::End:
            ShowPage(sheet, tabs, last);
            return true;
        default:
            return false;
    }
}
