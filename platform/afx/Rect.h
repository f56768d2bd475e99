// CRect and CPoint: RECT and POINT with the framework's helpers.
#pragma once

#include "platform/win32/WinTypes.h"

class CRect : public RECT {
public:
    CRect() = default;
    CRect(LONG l, LONG t, LONG r, LONG b) : RECT{l, t, r, b} {}
    // Lets a plain RECT stand wherever a CRect is expected, as in comparisons with ==.
    CRect(const RECT& r) : RECT(r) {}  // NOLINT: implicit as usual
    LONG Width() const { return right - left; }
    LONG Height() const { return bottom - top; }
    void OffsetRect(LONG dx, LONG dy) {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }
    // Reversed edges count as empty too: left 8 with right 5 is empty, although Width() gives -3.
    bool IsRectEmpty() const { return right <= left || bottom <= top; }
    operator LPRECT() { return this; }         // NOLINT
    operator LPCRECT() const { return this; }  // NOLINT
    // Compares edges, not areas, so two empty rectangles at different places are unequal.
    friend bool operator==(const CRect& a, const CRect& b) {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    }
};

class CPoint : public POINT {
public:
    CPoint() = default;
    CPoint(LONG px, LONG py) : POINT{px, py} {}
};
