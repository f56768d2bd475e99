/*
 * Lends the edit control's selection and copy handling to a static with SS_NOPREFIX. Its keys are
 * sent to the window as messages, so keys and messages take the same path.
 */
#include "StaticControl.h"

#include "EditControl.h"

bool IsValueStatic(HWND hwnd) { return (hwnd->style & SS_NOPREFIX) != 0; }

LRESULT StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const bool selection = message == EM_SETSEL || message == EM_GETSEL || message == WM_COPY ||
                           message == WM_SETFOCUS || message == WM_KILLFOCUS;
    if (selection && IsValueStatic(hwnd)) {
        return EditProc(hwnd, message, wParam, lParam);
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

bool StaticKey(HWND hwnd, Key key) {
    if (!IsValueStatic(hwnd)) {
        return false;
    }
    if (key == Key::CtrlA) {
        // From 0 to -1 is the edit's range for the whole text.
        SendMessageW(hwnd, EM_SETSEL, 0, -1);
        return true;
    }
    if (key == Key::CtrlC) {
        SendMessageW(hwnd, WM_COPY, 0, 0);
        return true;
    }
    return false;
}
