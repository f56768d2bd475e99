#include "WindowOperator.h"

#include <algorithm>
#include <cwctype>

#include "EditCaret.h"
#include "Navigation.h"
#include "PropertySheet.h"
#include "platform/win32/DriveNamespace.h"

namespace {

std::string Describe(int id) { return "control " + std::to_string(id); }

bool IsShownAndEnabled(HWND hwnd) { return IsWindowVisible(hwnd) && IsWindowEnabled(hwnd); }

DWORD ButtonType(HWND hwnd) { return hwnd->style & BS_TYPEMASK; }

bool IsPushButton(HWND hwnd) {
    return IsWindow(hwnd) && hwnd->cls == WindowClass::Button &&
           (ButtonType(hwnd) == BS_PUSHBUTTON || ButtonType(hwnd) == BS_DEFPUSHBUTTON);
}

bool IsClickable(HWND hwnd) {
    return IsWindow(hwnd) && hwnd->cls == WindowClass::Button && ButtonType(hwnd) != BS_GROUPBOX &&
           IsShownAndEnabled(hwnd);
}

bool IsMultiLineEdit(HWND hwnd) {
    return IsWindow(hwnd) && hwnd->cls == WindowClass::Edit && (hwnd->style & ES_MULTILINE) != 0;
}

bool IsTypable(HWND hwnd) {
    return IsWindow(hwnd) && hwnd->cls == WindowClass::Edit && (hwnd->style & ES_READONLY) == 0 &&
           IsShownAndEnabled(hwnd);
}

void Replace(HWND edit, const std::wstring& text) {
    SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
}

void SetCaret(HWND edit, int at) {
    SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(at), static_cast<LPARAM>(at));
}

// Focus moved by the keyboard: an edit so reached has its text selected, ready to type over.
void FocusByKey(HWND control) {
    ::SetFocus(control);
    if (control->cls == WindowClass::Edit) {
        SendMessageW(control, EM_SETSEL, 0, -1);
    }
}

// Selects an item as a person does: the list's parent hears of the change.
void ChooseItem(HWND control, int index) {
    const bool combo = control->cls == WindowClass::ComboBox;
    SendMessageW(control, combo ? CB_SETCURSEL : LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessageW(control->parent, WM_COMMAND,
                 MAKEWPARAM(static_cast<WORD>(control->id), combo ? CBN_SELCHANGE : LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(control));
}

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
    ::SetFocus(control);
    SendMessageW(control, BM_CLICK, 0, 0);
}

HWND WindowOperator::TypableEdit(int id) const {
    HWND control = Usable(id);
    if (control->cls != WindowClass::Edit) {
        throw OperatorError(Describe(id) + " is not an edit box");
    }
    if ((control->style & ES_READONLY) != 0) {
        throw OperatorError(Describe(id) + " is read-only");
    }
    return control;
}

void WindowOperator::Type(int id, const std::wstring& text) {
    HWND control = TypableEdit(id);
    ::SetFocus(control);
    SetWindowTextW(control, text.c_str());
    SetCaret(control, static_cast<int>(control->text.size()));  // after what was typed
}

void WindowOperator::Insert(int id, const std::wstring& text) {
    HWND control = TypableEdit(id);
    if (m_top->focus != control) {
        ::SetFocus(control);
    }
    Replace(control, IsMultiLineEdit(control) ? text : text.substr(0, text.find_first_of(L"\r\n")));
}

void WindowOperator::SetFocus(int id) {
    HWND control = Usable(id);
    if (control->cls == WindowClass::Static ||
        (control->cls == WindowClass::Button && ButtonType(control) == BS_GROUPBOX)) {
        throw OperatorError(Describe(id) + " does not take the focus");
    }
    ::SetFocus(control);
}

void WindowOperator::SetSelection(int id, int start, int end) {
    HWND control = Usable(id);
    if (control->cls != WindowClass::Edit) {
        throw OperatorError(Describe(id) + " is not an edit box");
    }
    SendMessageW(control, EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(end));
}

void WindowOperator::SetDate(int id, const SYSTEMTIME& date) {
    HWND control = Usable(id);
    if (control->cls != WindowClass::DateTimePicker) {
        throw OperatorError(Describe(id) + " is not a date-time picker");
    }
    ::SetFocus(control);
    SendMessageW(control, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&date));
}

HWND WindowOperator::Focused() const { return IsWindow(m_top->focus) ? m_top->focus : nullptr; }

void WindowOperator::Select(int id, int index) {
    HWND control = Usable(id);
    const bool combo = control->cls == WindowClass::ComboBox;
    if (!combo && control->cls != WindowClass::ListBox) {
        throw OperatorError(Describe(id) + " is not a list or combo box");
    }
    if (index < -1 || index >= static_cast<int>(control->items.size())) {
        throw OperatorError(Describe(id) + " has no item " + std::to_string(index));
    }
    ::SetFocus(control);
    ChooseItem(control, index);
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

void WindowOperator::PressKey(Key key) {
    HWND focus = Focused();
    switch (key) {
        case Key::Enter:
        case Key::CtrlEnter:
            if (IsMultiLineEdit(focus) &&
                (key == Key::CtrlEnter || (focus->style & ES_WANTRETURN) != 0)) {
                if (IsTypable(focus)) {  // a read-only memo takes Enter and does nothing
                    Replace(focus, L"\r\n");
                }
                return;
            }
            PressDefault(focus);
            return;
        case Key::Tab:
        case Key::ShiftTab:
            if (HWND next = NextTabStop(m_top, focus, key == Key::ShiftTab); next != nullptr) {
                FocusByKey(next);
            }
            return;
        case Key::Escape:
            PressEscape();
            return;
        case Key::Space:
            if (IsClickable(focus)) {
                SendMessageW(focus, BM_CLICK, 0, 0);
            } else if (IsTypable(focus)) {
                Replace(focus, L" ");
            }
            return;
        case Key::Up:
        case Key::Down:
        case Key::Home:
        case Key::End:
            if (!IsShownAndEnabled(focus)) {
                return;
            }
            if (focus->cls == WindowClass::ListBox || focus->cls == WindowClass::ComboBox) {
                MoveInList(focus, key);
            } else if (focus->cls == WindowClass::Edit) {
                SetCaret(focus, static_cast<int>(CaretAfterKey(
                                    focus->text, static_cast<size_t>(focus->selEnd),
                                    IsMultiLineEdit(focus), key)));
            }
            return;
    }
}

void WindowOperator::PressDefault(HWND focus) {
    // A focused push button takes Enter itself; otherwise the window's default button.
    if (IsPushButton(focus) && IsShownAndEnabled(focus)) {
        SendMessageW(focus, BM_CLICK, 0, 0);
        return;
    }
    const int id = LOWORD(static_cast<uintptr_t>(SendMessageW(m_top, DM_GETDEFID, 0, 0)));
    HWND button = GetDlgItem(m_top, id);
    if (button != nullptr && !IsShownAndEnabled(button)) {
        return;  // Enter does nothing when the default button cannot be pressed
    }
    SendMessageW(m_top, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                 reinterpret_cast<LPARAM>(button));
}

void WindowOperator::PressEscape() {
    int id = IDCANCEL;
    HWND button = GetDlgItem(m_top, IDCANCEL);
    if (m_top->cls == WindowClass::MessageBox && button == nullptr) {
        // A box with only OK closes with OK; Yes/No must be answered.
        button = GetDlgItem(m_top, IDOK);
        if (button == nullptr || GetDlgItem(m_top, IDNO) != nullptr) {
            return;
        }
        id = IDOK;
    }
    if (button != nullptr && !IsShownAndEnabled(button)) {
        return;
    }
    SendMessageW(m_top, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                 reinterpret_cast<LPARAM>(button));
}

void WindowOperator::MoveInList(HWND control, Key key) {
    const int count = static_cast<int>(control->items.size());
    const int current = control->curSel;
    if (count == 0) {
        return;
    }
    int next = 0;
    switch (key) {
        case Key::Up:
            next = current <= 0 ? 0 : current - 1;
            break;
        case Key::Down:
            next = current < 0 ? 0 : std::min(current + 1, count - 1);
            break;
        case Key::End:
            next = count - 1;
            break;
        default:
            break;
    }
    if (next != current) {
        ChooseItem(control, next);
    }
}

void WindowOperator::PressMnemonic(wchar_t letter) {
    const wchar_t wanted = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(letter)));
    const std::vector<HWND> order = ControlOrder(m_top);
    const size_t count = order.size();
    size_t start = 0;
    for (size_t i = 0; i < count; ++i) {
        if (order[i] == m_top->focus) {
            start = i + 1;
        }
    }
    std::vector<HWND> hits;
    for (size_t k = 0; k < count; ++k) {
        HWND c = order[(start + k) % count];
        const bool caption = (c->cls == WindowClass::Static && (c->style & SS_NOPREFIX) == 0) ||
                             c->cls == WindowClass::Button;
        if (caption && IsShownAndEnabled(c) && MnemonicOf(c->text) == wanted) {
            hits.push_back(c);
        }
    }
    if (hits.empty()) {
        return;
    }
    HWND hit = hits.front();
    if (hit->cls == WindowClass::Static || ButtonType(hit) == BS_GROUPBOX) {
        if (HWND next = NextTabStop(m_top, hit, false); next != nullptr) {
            FocusByKey(next);
        }
        return;
    }
    ::SetFocus(hit);
    if (hits.size() == 1) {
        SendMessageW(hit, BM_CLICK, 0, 0);
    }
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
    const LRESULT answer = SendMessageW(m_top, WM_AGENT_CHOOSE, 0, choice);
    if (answer == kChooseNotListed) {
        throw OperatorError("the chooser \"" + win32::Narrow(WindowText(m_top)) +
                            "\" is showing, and \"" + pathOrCancel + "\" is not in it");
    }
    if (answer != TRUE) {
        throw OperatorError("no file or folder chooser is showing");
    }
}
