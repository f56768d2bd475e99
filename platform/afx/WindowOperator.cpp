#include "WindowOperator.h"

#include "PropertySheet.h"
#include "platform/win32/DriveNamespace.h"

namespace {

std::string Describe(int id) { return "control " + std::to_string(id); }

}  // namespace

WindowOperator::WindowOperator(HWND top) : m_top(top) {
    if (!IsWindow(top)) {
        throw OperatorError("no window is open");
    }
}

HWND WindowOperator::CurrentPage() const {
    if (m_top->cls != WindowClass::PropertySheet) {
        return nullptr;
    }
    for (HWND child : m_top->children) {
        if (child->cls == WindowClass::Dialog && (child->style & WS_VISIBLE) != 0) {
            return child;
        }
    }
    return nullptr;
}

HWND WindowOperator::Find(int id) const {
    if (HWND page = CurrentPage(); page != nullptr) {
        if (HWND control = GetDlgItem(page, id); control != nullptr) {
            return control;
        }
    }
    return GetDlgItem(m_top, id);
}

HWND WindowOperator::Control(int id) const {
    HWND control = Find(id);
    if (control == nullptr) {
        throw OperatorError("no " + Describe(id) + " in the window on top");
    }
    return control;
}

HWND WindowOperator::Usable(int id) const {
    HWND control = Control(id);
    if (!IsWindowVisible(control)) {
        throw OperatorError(Describe(id) + " is hidden");
    }
    if (!IsWindowEnabled(control)) {
        throw OperatorError(Describe(id) + " is disabled");
    }
    return control;
}

void WindowOperator::Click(int id) {
    HWND control = Usable(id);
    if (control->cls != WindowClass::Button) {
        throw OperatorError(Describe(id) + " is not a button");
    }
    const DWORD type = control->style & BS_TYPEMASK;
    if (type == BS_GROUPBOX) {
        throw OperatorError(Describe(id) + " is a group box");
    }
    SetFocus(control);
    SendMessageW(control, BM_CLICK, 0, 0);
}

void WindowOperator::Type(int id, const std::wstring& text) {
    HWND control = Usable(id);
    if (control->cls != WindowClass::Edit) {
        throw OperatorError(Describe(id) + " is not an edit box");
    }
    if ((control->style & ES_READONLY) != 0) {
        throw OperatorError(Describe(id) + " is read-only");
    }
    SetFocus(control);
    SetWindowTextW(control, text.c_str());
}

void WindowOperator::Select(int id, int index) {
    HWND control = Usable(id);
    const bool combo = control->cls == WindowClass::ComboBox;
    if (!combo && control->cls != WindowClass::ListBox) {
        throw OperatorError(Describe(id) + " is not a list or combo box");
    }
    if (index < -1 || index >= static_cast<int>(control->items.size())) {
        throw OperatorError(Describe(id) + " has no item " + std::to_string(index));
    }
    SetFocus(control);
    SendMessageW(control, combo ? CB_SETCURSEL : LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessageW(control->parent, WM_COMMAND,
                 MAKEWPARAM(static_cast<WORD>(control->id), combo ? CBN_SELCHANGE : LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(control));
}

void WindowOperator::ShowPage(int index) {
    if (m_top->cls != WindowClass::PropertySheet) {
        throw OperatorError("the window on top is not a property sheet");
    }
    HWND tab = GetDlgItem(m_top, AFX_IDC_TAB_CONTROL);
    if (tab == nullptr || index < 0 || index >= static_cast<int>(tab->items.size())) {
        throw OperatorError("the sheet has no page " + std::to_string(index));
    }
    SendMessageW(m_top, PSM_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void WindowOperator::PressEnter() {
    // A focused push button takes Enter itself; otherwise the window's default button.
    HWND focus = m_top->focus;
    if (IsWindow(focus) && focus->cls == WindowClass::Button &&
        ((focus->style & BS_TYPEMASK) == BS_PUSHBUTTON ||
         (focus->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) &&
        IsWindowVisible(focus) && IsWindowEnabled(focus)) {
        SendMessageW(focus, BM_CLICK, 0, 0);
        return;
    }
    const int id = LOWORD(static_cast<uintptr_t>(SendMessageW(m_top, DM_GETDEFID, 0, 0)));
    HWND button = GetDlgItem(m_top, id);
    if (button != nullptr && (!IsWindowVisible(button) || !IsWindowEnabled(button))) {
        return;  // Enter does nothing when the default button cannot be pressed
    }
    SendMessageW(m_top, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                 reinterpret_cast<LPARAM>(button));
}

void WindowOperator::Answer(const std::string& button) {
    if (m_top->cls != WindowClass::MessageBox) {
        throw OperatorError("no message box is showing");
    }
    const int id = button == "ok"       ? IDOK
                   : button == "cancel" ? IDCANCEL
                   : button == "yes"    ? IDYES
                   : button == "no"     ? IDNO
                                        : 0;
    if (id == 0) {
        throw OperatorError("a message box answer is ok, cancel, yes or no, not " + button);
    }
    if (GetDlgItem(m_top, id) == nullptr) {
        throw OperatorError("the message box has no " + button + " button");
    }
    Click(id);
}

void WindowOperator::Choose(const std::string& pathOrCancel) {
    const std::wstring path = win32::Widen(pathOrCancel);
    const LPARAM choice = pathOrCancel == "cancel" ? 0 : reinterpret_cast<LPARAM>(path.c_str());
    if (SendMessageW(m_top, WM_AGENT_CHOOSE, 0, choice) != TRUE) {
        throw OperatorError("no file or folder chooser is showing");
    }
}
