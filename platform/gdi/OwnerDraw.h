// Owner-drawn controls: the window system asks the owner (the parent) to draw an owner-drawn
// button with WM_DRAWITEM, wParam the control id, lParam the draw-item record. It does so for
// the whole item whenever the button is to be painted: when it is shown and after it is
// invalidated (see CPaintRecord: painting waits until someone looks), and for focus and
// selection changes with their own actions. The record and its device context (one of the
// button's window, in the button's client coordinates) live for the one message.
#pragma once

#include "platform/win32/WinTypes.h"
#include "platform/win32/WinUser.h"

constexpr UINT ODT_BUTTON = 4;

constexpr UINT ODA_DRAWENTIRE = 0x0001;
constexpr UINT ODA_SELECT = 0x0002;
constexpr UINT ODA_FOCUS = 0x0004;

constexpr UINT ODS_SELECTED = 0x0001;
constexpr UINT ODS_DISABLED = 0x0004;
constexpr UINT ODS_FOCUS = 0x0010;

struct DRAWITEMSTRUCT {
    UINT CtlType = ODT_BUTTON;
    UINT CtlID = 0;
    UINT itemID = 0;
    UINT itemAction = ODA_DRAWENTIRE;
    UINT itemState = 0;
    HWND hwndItem = nullptr;
    HDC hDC = nullptr;
    RECT rcItem;  // the button's client rectangle
    uintptr_t itemData = 0;
};
using LPDRAWITEMSTRUCT = DRAWITEMSTRUCT*;

bool IsOwnerDrawButton(HWND hwnd);
// Sends WM_DRAWITEM with the action for the owner-drawn button to its parent; the parent's
// answer, or 0 when the window is no owner-drawn button or has no parent.
LRESULT SendDrawItem(HWND button, UINT action);
