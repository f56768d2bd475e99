// CListBox: an unsorted list; LB_ERR (-1) for a missing item or no selection.
#pragma once

#include "Wnd.h"

// Keeps no list data of its own: each method sends a message to m_hWnd and returns the control's
// answer, so the window must exist first.
class CListBox : public CWnd {
public:
    int AddString(LPCTSTR text) {
        return static_cast<int>(::SendMessageW(m_hWnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
    }
    // Returns the number of items left, or LB_ERR for an index out of range. Later items move down
    // by one, so indexes held by the caller go stale.
    int DeleteString(UINT index) {
        return static_cast<int>(::SendMessageW(m_hWnd, LB_DELETESTRING, index, 0));
    }
    void ResetContent() { ::SendMessageW(m_hWnd, LB_RESETCONTENT, 0, 0); }
    int GetCount() const { return static_cast<int>(::SendMessageW(m_hWnd, LB_GETCOUNT, 0, 0)); }
    int GetCurSel() const { return static_cast<int>(::SendMessageW(m_hWnd, LB_GETCURSEL, 0, 0)); }
    // An index of -1 clears the selection. The parent gets no LBN_SELCHANGE from this call.
    int SetCurSel(int index) {
        return static_cast<int>(::SendMessageW(m_hWnd, LB_SETCURSEL, static_cast<WPARAM>(index), 0));
    }
    // Searches the whole list without regard to case, after item `start` (-1: from the top).
    int FindStringExact(int start, LPCTSTR text) const {
        return static_cast<int>(::SendMessageW(m_hWnd, LB_FINDSTRINGEXACT,
                                               static_cast<WPARAM>(start),
                                               reinterpret_cast<LPARAM>(text)));
    }
    void GetText(int index, CString& text) const {
        const LRESULT n = ::SendMessageW(m_hWnd, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
        // A missing item answers LB_ERR, which must be caught before it is used as a size.
        if (n < 0) {
            text.Empty();
            return;
        }
        // The extra element takes the terminator that LB_GETTEXT writes; the resize below drops it
        // again.
        std::wstring buffer(static_cast<size_t>(n) + 1, L'\0');
        ::SendMessageW(m_hWnd, LB_GETTEXT, static_cast<WPARAM>(index),
                       reinterpret_cast<LPARAM>(buffer.data()));
        buffer.resize(static_cast<size_t>(n));
        text = CString(buffer);
    }
};
