/*
 * Hooks owner-drawn buttons into the window model's painting. During static initialisation a
 * predicate and a paint function are registered with the shared paint record; painting such a
 * button then turns into a synchronous WM_DRAWITEM to its parent.
 */
#include "OwnerDraw.h"

#include "DeviceContext.h"
#include "platform/afx/PaintRecord.h"
#include "platform/afx/WindowClasses.h"

namespace {

void PaintOwnerDrawn(HWND hwnd) {
    CPaintRecord::Instance().BeginPaint(hwnd);
    SendDrawItem(hwnd, ODA_DRAWENTIRE);
}

// The drawing layer paints owner-drawn buttons for the window model from the moment it is
// loaded.
const bool kPainterInstalled = [] {
    CPaintRecord::Instance().SetPainter({&IsOwnerDrawButton, &PaintOwnerDrawn});
    return true;
}();

}  // namespace

bool IsOwnerDrawButton(HWND hwnd) {
    return ButtonTypeOf(hwnd) == ButtonType::OwnerDraw;
}

LRESULT SendDrawItem(HWND button, UINT action) {
    if (!IsOwnerDrawButton(button) || button->parent == nullptr) {
        return 0;
    }
    DRAWITEMSTRUCT item;
    item.CtlType = ODT_BUTTON;
    item.CtlID = static_cast<UINT>(button->id);
    item.itemAction = action;
    // State is read from the window at the moment of sending: a disabled button that holds the
    // focus gets 0x0004 | 0x0010 = 0x0014.
    item.itemState = (IsWindowEnabled(button) ? 0 : ODS_DISABLED) |
                     (GetFocus() == button ? ODS_FOCUS : 0);
    item.hwndItem = button;
    GetClientRect(button, &item.rcItem);
    item.hDC = GetDC(button);
    // The record is on this stack frame, so the parent must not keep its address.
    const LRESULT result = SendMessageW(button->parent, WM_DRAWITEM,
                                        static_cast<WPARAM>(button->id),
                                        reinterpret_cast<LPARAM>(&item));
    ReleaseDC(button, item.hDC);
    return result;
}
