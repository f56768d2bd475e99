// CEdit: an edit control.
#pragma once

#include "Wnd.h"

class CEdit : public CWnd {
public:
    BOOL SetReadOnly(BOOL readOnly = TRUE) {
        return static_cast<BOOL>(::SendMessageW(m_hWnd, EM_SETREADONLY, readOnly, 0));
    }
    // Reads the same style bit that EditProc sets or clears for EM_SETREADONLY.
    BOOL IsReadOnly() const { return (GetStyle() & ES_READONLY) != 0; }
};
