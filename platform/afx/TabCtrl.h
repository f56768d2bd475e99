// CTabCtrl: the tab control of a property sheet.
#pragma once

#include "Wnd.h"

// Turns each call into a TCM_ message to m_hWnd and keeps no items itself; SetItem passes the
// caller's structure by address.
class CTabCtrl : public CWnd {
public:
    int GetItemCount() const { return static_cast<int>(::SendMessageW(m_hWnd, TCM_GETITEMCOUNT, 0, 0)); }
    BOOL SetItem(int index, TCITEMW* item) {
        return static_cast<BOOL>(::SendMessageW(m_hWnd, TCM_SETITEMW, static_cast<WPARAM>(index),
                                                reinterpret_cast<LPARAM>(item)));
    }
};
