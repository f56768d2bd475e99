// Device contexts. A device context of a window (or of the whole screen for a null window)
// answers the screen's device capabilities; GetDC and ReleaseDC are paired by the caller.
#pragma once

#include "platform/win32/WinTypes.h"

HDC GetDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC dc);
// LOGPIXELSX and LOGPIXELSY: the screen's logical dots per inch; 0 for other indexes.
int GetDeviceCaps(HDC dc, int index);
