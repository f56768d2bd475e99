// CComboBox: a drop-down list; selection -1 means none.
#pragma once

#include "Wnd.h"

// Keeps no state of its own: each call is one message to m_hWnd, so the object needs its window
// first.
class CComboBox : public CWnd {
public:
    int AddString(LPCTSTR text) {
        return static_cast<int>(::SendMessageW(m_hWnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
    }
    int GetCount() const { return static_cast<int>(::SendMessageW(m_hWnd, CB_GETCOUNT, 0, 0)); }
    int GetCurSel() const { return static_cast<int>(::SendMessageW(m_hWnd, CB_GETCURSEL, 0, 0)); }
    // An index of -1 reaches the handler with all bits set and reads as -1 again once cast to int.
    int SetCurSel(int index) {
        return static_cast<int>(::SendMessageW(m_hWnd, CB_SETCURSEL, static_cast<WPARAM>(index), 0));
    }
    void ResetContent() { ::SendMessageW(m_hWnd, CB_RESETCONTENT, 0, 0); }
};
