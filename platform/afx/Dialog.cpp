/*
 * Builds a dialog from its template, runs it modally and destroys its window. DoModal has
 * CreateFromTemplate make the window and controls, then sends WM_INITDIALOG, which the message map
 * leads to OnInitDialog to fill the controls, and only then hands the window to the desktop. OnOK
 * reads the controls back before it ends the dialog, while OnCancel ends it without reading them.
 */
#include "Dialog.h"

#include "Desktop.h"
#include "ModuleState.h"
#include "Navigation.h"

namespace {

struct KindSpec {
    WindowClass cls;
    DWORD style;
};

// Four of the kinds differ only in the button style, since push buttons, check boxes and group
// boxes share one window class.
KindSpec SpecOf(ControlKind kind) {
    switch (kind) {
        case ControlKind::PushButton:
            return {WindowClass::Button, BS_PUSHBUTTON};
        case ControlKind::DefPushButton:
            return {WindowClass::Button, BS_DEFPUSHBUTTON};
        case ControlKind::OwnerDrawButton:
            return {WindowClass::Button, BS_OWNERDRAW};
        case ControlKind::CheckBox:
            return {WindowClass::Button, BS_AUTOCHECKBOX};
        case ControlKind::GroupBox:
            return {WindowClass::Button, BS_GROUPBOX};
        case ControlKind::Static:
            return {WindowClass::Static, 0};
        case ControlKind::Edit:
            return {WindowClass::Edit, 0};
        case ControlKind::ComboBox:
            return {WindowClass::ComboBox, 0};
        case ControlKind::ListBox:
            return {WindowClass::ListBox, 0};
        case ControlKind::DateTimePicker:
            return {WindowClass::DateTimePicker, 0};
    }
    // Reached only by a value outside the enum, which becomes a plain static.
    return {WindowClass::Static, 0};
}

}  // namespace

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_MESSAGE(WM_INITDIALOG, &CDialog::HandleInitDialog)
    ON_COMMAND(IDOK, &CDialog::OnOK)
    ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT idTemplate, CWnd* parent) : m_nIDTemplate(idTemplate), m_pParentWnd(parent) {}

// The position is already in pixels, and only the template's size is converted from dialog units.
BOOL CDialog::CreateFromTemplate(const DialogTemplate& tmpl, HWND parent, int x, int y) {
    const DWORD style = (tmpl.child ? WS_CHILD : 0) | WS_VISIBLE;
    const RECT rect = {x, y, x + DluToPixelX(tmpl.w), y + DluToPixelY(tmpl.h)};
    HWND hwnd = CreateWindowRecord(WindowClass::Dialog, parent,
                                   0, tmpl.caption != nullptr ? tmpl.caption : L"", style, rect);
    hwnd->templateName = std::to_wstring(tmpl.id);
    for (const ControlTemplate& c : tmpl.controls) {
        const KindSpec kind = SpecOf(c.kind);
        // The size is converted apart from the position, so controls of equal width in the
        // template stay equal in pixels wherever they stand.
        const int left = DluToPixelX(c.x);
        const int top = DluToPixelY(c.y);
        CreateWindowRecord(kind.cls, hwnd, c.id, c.text != nullptr ? c.text : L"",
                           WS_CHILD | (c.hidden ? 0 : WS_VISIBLE) | kind.style | c.style,
                           {left, top, left + DluToPixelX(c.w), top + DluToPixelY(c.h)});
    }
    // Attached only once the controls exist; DoModal reads m_hWnd after this.
    return Attach(hwnd);
}

INT_PTR CDialog::DoModal() {
    const DialogTemplate* tmpl = AfxFindDialogTemplate(AfxGetResourceHandle(),
                                                       static_cast<int>(m_nIDTemplate));
    // The answer -1 has three sources: no template, a window that could not be made, and a window
    // destroyed while it ran.
    if (tmpl == nullptr) {
        return -1;
    }
    if (!CreateFromTemplate(*tmpl, nullptr, 120, 120)) {
        return -1;
    }
    // A copy of the handle serves the calls after the modal run, whatever becomes of m_hWnd
    // meanwhile.
    HWND hwnd = m_hWnd;
    // A zero answer means that the handler has placed the focus itself, so it is left alone.
    if (SendMessage(WM_INITDIALOG, 0, 0) != 0) {
        ::SetFocus(FirstTabStop(hwnd));
    }
    const INT_PTR result = CDesktop::Instance().RunModal(hwnd);
    ::DestroyWindow(hwnd);
    return result;
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) { return OnInitDialog(); }

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    // When the data is refused the dialog stays open, as EndDialog is not called.
    if (!UpdateData(TRUE)) {
        return;
    }
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }
