/*
 * Creates a page's window inside the sheet: the constructor saves the resource handle, CreatePage
 * looks the template up with it and sends WM_INITDIALOG only after creation succeeded.
 */
#include "PropertyPage.h"

#include "ModuleState.h"

CPropertyPage::CPropertyPage(UINT idTemplate)
    : CDialog(idTemplate), m_hInstance(AfxGetResourceHandle()) {}

BOOL CPropertyPage::CreatePage(HWND sheet, int x, int y) {
    const DialogTemplate* tmpl = AfxFindDialogTemplate(m_hInstance, static_cast<int>(m_nIDTemplate));
    if (tmpl == nullptr || !CreateFromTemplate(*tmpl, sheet, x, y)) {
        return FALSE;
    }
    SendMessage(WM_INITDIALOG, 0, 0);
    return TRUE;
}
