// CDialog: a modal dialog made from a template of the current resource module. DoModal answers
// -1 when the module has no such template (nothing is shown), else the result EndDialog gave.
#pragma once

#include "Resources.h"
#include "Wnd.h"

class CDialog : public CWnd {
public:
    explicit CDialog(UINT idTemplate, CWnd* parent = nullptr);

    virtual INT_PTR DoModal();
    void EndDialog(int result) { ::EndDialog(m_hWnd, result); }
    // Moves the data to the controls; TRUE lets the framework focus the first control.
    virtual BOOL OnInitDialog();
    UINT TemplateId() const { return m_nIDTemplate; }

protected:
    virtual void OnOK();
    virtual void OnCancel();
    LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);
    // Creates this object's window and the template's controls; dialog units become pixels.
    // The window's client area starts at (x, y) in the parent's client coordinates.
    BOOL CreateFromTemplate(const DialogTemplate& tmpl, HWND parent, int x, int y);

    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;

    DECLARE_MESSAGE_MAP()
};
