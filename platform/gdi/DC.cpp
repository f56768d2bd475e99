/*
 * Wraps an HDC in an object whose text calls pass the string's own length, so no terminator is
 * searched for.
 */
#include "DC.h"

#include "DeviceContextState.h"

CDC* CDC::FromHandle(HDC dc) {
    if (dc == nullptr) {
        return nullptr;
    }
    // The context owns its wrapper, so repeated calls return the same object, and the pointer is
    // dead once ReleaseDC has deleted the context.
    if (!dc->wrapper) {
        dc->wrapper = std::make_unique<CDC>();
        dc->wrapper->m_hDC = dc;
    }
    return dc->wrapper.get();
}

BOOL CDC::Attach(HDC dc) {
    if (dc == nullptr || m_hDC != nullptr) {
        return FALSE;
    }
    m_hDC = dc;
    return TRUE;
}

HDC CDC::Detach() {
    HDC dc = m_hDC;
    m_hDC = nullptr;
    return dc;
}

POINT CDC::MoveTo(int x, int y) {
    POINT previous;
    ::MoveToEx(m_hDC, x, y, &previous);
    return previous;
}

int CDC::DrawText(const CString& text, LPRECT rect, UINT format) {
    return ::DrawTextW(m_hDC, text, text.GetLength(), rect, format);
}

BOOL CDC::TextOut(int x, int y, const CString& text) {
    return ::TextOutW(m_hDC, x, y, text, text.GetLength());
}

SIZE CDC::GetTextExtent(const CString& text) const {
    SIZE size;
    ::GetTextExtentPoint32W(m_hDC, text, text.GetLength(), &size);
    return size;
}
