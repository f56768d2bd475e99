// Dialog data exchange: moves values between member data and controls. With
// m_bSaveAndValidate FALSE the members go to the controls, with TRUE the controls' state comes
// back. A control id that the window does not have is skipped.
#pragma once

#include "String.h"
#include "Wnd.h"

class CDataExchange {
public:
    CDataExchange(CWnd* dlgWnd, BOOL saveAndValidate)
        : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dlgWnd) {}
    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
};

void DDX_Text(CDataExchange* pDX, int id, CString& value);
void DDX_Check(CDataExchange* pDX, int id, int& value);
// Attaches the control object to the dialog's control the first time; later calls do nothing.
void DDX_Control(CDataExchange* pDX, int id, CWnd& control);
