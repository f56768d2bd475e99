// CPropertyPage: one page of a property sheet, made from its template when the sheet first
// shows it. The template is looked up in the resource module that was current when the page
// object was constructed, as the system's page header records it.
#pragma once

#include "Dialog.h"

class CPropertySheet;

class CPropertyPage : public CDialog {
public:
    explicit CPropertyPage(UINT idTemplate);

    HINSTANCE TemplateInstance() const { return m_hInstance; }
    // The page's window, created inside the sheet's page area; FALSE when the template is gone.
    BOOL CreatePage(HWND sheet, int x, int y);

    virtual BOOL OnSetActive() { return TRUE; }
    // Leaving the page, and before OK: takes the controls' data back; FALSE keeps the page.
    virtual BOOL OnKillActive() { return UpdateData(TRUE); }
    // OK or Apply reached a page whose window exists.
    virtual BOOL OnApply() {
        OnOK();
        return TRUE;
    }
    void OnOK() override {}
    void OnCancel() override {}

private:
    HINSTANCE m_hInstance;
};
