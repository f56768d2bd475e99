#include "DeviceContext.h"

#include "platform/afx/Desktop.h"

struct HDC__ {
    HWND window;
};

HDC GetDC(HWND hwnd) { return new HDC__{hwnd}; }

int ReleaseDC(HWND, HDC dc) {
    if (dc == nullptr) {
        return 0;
    }
    delete dc;
    return 1;
}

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
