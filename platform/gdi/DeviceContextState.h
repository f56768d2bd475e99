// The state behind an HDC, shared by the drawing calls and CDC; not for use outside the
// drawing layer.
#pragma once

#include <memory>

#include "DeviceContext.h"
#include "SysColor.h"

class CDC;

struct HDC__ {
    HWND window = nullptr;  // null: the whole screen, which records nothing
    int bkMode = OPAQUE;
    // The window text colour when the context was taken, as the window system's defaults.
    COLORREF textColor = GetSysColor(COLOR_WINDOWTEXT);
    COLORREF penColor = GetSysColor(COLOR_WINDOWTEXT);
    POINT position;
    std::unique_ptr<CDC> wrapper;  // the object CDC::FromHandle hands out
};
