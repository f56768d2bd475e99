/*
 * Moves one value per call between a variable and the control with the given id, which is looked
 * up afresh in the dialog's window, so that window must exist first.
 */
#include "DataExchange.h"

void DDX_Text(CDataExchange* pDX, int id, CString& value) {
    HWND hwnd = ::GetDlgItem(pDX->m_pDlgWnd->m_hWnd, id);
    if (hwnd == nullptr) {
        return;
    }
    if (pDX->m_bSaveAndValidate) {
        value = CString(::WindowText(hwnd));
    } else {
        ::SetWindowTextW(hwnd, value);
    }
}

void DDX_Check(CDataExchange* pDX, int id, int& value) {
    HWND hwnd = ::GetDlgItem(pDX->m_pDlgWnd->m_hWnd, id);
    if (hwnd == nullptr) {
        return;
    }
    if (pDX->m_bSaveAndValidate) {
        value = static_cast<int>(::SendMessageW(hwnd, BM_GETCHECK, 0, 0));
    } else {
        ::SendMessageW(hwnd, BM_SETCHECK, static_cast<WPARAM>(value), 0);
    }
}

void DDX_Control(CDataExchange* pDX, int id, CWnd& control) {
    // The handle is the guard against attaching twice, and the direction is not looked at, so
    // whichever exchange runs first attaches.
    if (control.m_hWnd == nullptr) {
        control.SubclassDlgItem(static_cast<UINT>(id), pDX->m_pDlgWnd);
    }
}
