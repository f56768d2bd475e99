/*
 * Turns a person's actions on one top window into focus changes and messages to its controls. An
 * action by id finds the control, checks it through Usable or a stricter helper, and only then
 * moves the focus or sends anything, so those checks throw before the window is touched. What a
 * control can do is read from the row RowOf gives for it. Keys take another path: PressKey offers
 * them to handlers in turn, then falls back on the default button, the tab order or cancel. The
 * operator stores only the window handle, so focus and shown page are read afresh.
 */
#include "WindowOperator.h"

#include <algorithm>
#include <cwctype>

#include "EditControl.h"
#include "Navigation.h"
#include "PropertySheet.h"
#include "TreeControl.h"
#include "WindowClasses.h"
#include "platform/win32/DriveNamespace.h"

namespace {

std::string Describe(int id) { return "control " + std::to_string(id); }

bool IsShownAndEnabled(HWND hwnd) { return IsWindowVisible(hwnd) && IsWindowEnabled(hwnd); }

// A row may leave a rule null, which counts as "no", so callers need no null test of their own.
bool Asks(bool (*rule)(HWND), HWND hwnd) { return rule != nullptr && rule(hwnd); }

// Focus moved by the keyboard: an edit so reached has its text selected, ready to type over.
void FocusByKey(HWND control) {
    ::SetFocus(control);
    // EM_SETSEL from 0 to -1 selects the whole text; a selectable control that cannot be typed in
    // gets it too.
    if (RowOf(control).typable || Asks(RowOf(control).selectable, control)) {
        SendMessageW(control, EM_SETSEL, 0, -1);
    }
}

}  // namespace

// The handle is tested only here, while other methods read the record through m_top directly, so
// an operator must not be used after its window is destroyed.
WindowOperator::WindowOperator(HWND top) : m_top(top) {
    if (!IsWindow(top)) {
        throw OperatorError("no window is open");
    }
}

HWND WindowOperator::CurrentPage() const { return ShownPage(m_top); }

// Where a page and the sheet around it use the same id, the page's control wins. Returns null when
// nothing has the id; Control turns that into a throw.
HWND WindowOperator::Find(int id) const {
    if (HWND page = CurrentPage(); page != nullptr) {
        if (HWND control = GetDlgItem(page, id); control != nullptr) {
            return control;
        }
    }
    if (HWND control = GetDlgItem(m_top, id); control != nullptr) {
        return control;
    }
    for (HWND control : ControlOrder(m_top)) {
        if (HWND own = GetDlgItem(control, id); own != nullptr) {
            return own;
        }
    }
    return nullptr;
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
    // IsWindowVisible also looks at the parents, so a visible control inside a hidden one is
    // refused as hidden.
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
    if (!Asks(RowOf(control).clickable, control)) {
        throw OperatorError(Describe(id) + " is not a button");
    }
    ::SetFocus(control);
    SendMessageW(control, BM_CLICK, 0, 0);
}

HWND WindowOperator::TypableEdit(int id) const {
    HWND control = Usable(id);
    if (!RowOf(control).typable) {
        throw OperatorError(Describe(id) + " is not an edit box");
    }
    if ((control->style & ES_READONLY) != 0) {
        throw OperatorError(Describe(id) + " is read-only");
    }
    return control;
}

// Replaces the whole text, where Insert adds at the caret.
void WindowOperator::Type(int id, const std::wstring& text) {
    HWND control = TypableEdit(id);
    ::SetFocus(control);
    SetWindowTextW(control, text.c_str());
    // The length is read back from the control, not from the argument, so the caret fits what the
    // control holds now. With "abc" held, start and end are both 3: an empty selection after the
    // last letter.
    const auto end = static_cast<LPARAM>(control->text.size());  // after what was typed
    SendMessageW(control, EM_SETSEL, static_cast<WPARAM>(end), end);
}

void WindowOperator::Insert(int id, const std::wstring& text) {
    HWND control = TypableEdit(id);
    // An edit that already has the focus is not focused again, so a run of inserts moves the focus
    // at most once.
    if (m_top->focus != control) {
        ::SetFocus(control);
    }
    TypeAtCaret(control, text);
}

// This member hides the Win32 function of the same name inside the class, so calls to that one
// need the leading "::"; without it they would not compile with an HWND.
void WindowOperator::SetFocus(int id) {
    HWND control = Usable(id);
    if (!TakesFocus(control)) {
        throw OperatorError(Describe(id) + " does not take the focus");
    }
    ::SetFocus(control);
}

// Uses Usable and not TypableEdit, so text in a read-only edit can still be selected.
void WindowOperator::SetSelection(int id, int start, int end) {
    HWND control = Usable(id);
    if (!RowOf(control).typable && !Asks(RowOf(control).selectable, control)) {
        throw OperatorError(Describe(id) + " has no text to select");
    }
    SendMessageW(control, EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(end));
}

void WindowOperator::SetDate(int id, const SYSTEMTIME& date) {
    HWND control = Usable(id);
    if (!RowOf(control).takesDate) {
        throw OperatorError(Describe(id) + " is not a date-time picker");
    }
    ::SetFocus(control);
    SendMessageW(control, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&date));
}

// The record may still hold the handle of a destroyed control, so IsWindow is asked before it is
// handed out.
HWND WindowOperator::Focused() const { return IsWindow(m_top->focus) ? m_top->focus : nullptr; }

void WindowOperator::Select(int id, int index) {
    HWND control = Usable(id);
    const auto select = RowOf(control).select;
    if (select == nullptr) {
        throw OperatorError(Describe(id) + " is not a list or combo box");
    }
    // A row with its own itemCount overrides the size of the record's item list.
    const auto count = RowOf(control).itemCount;
    const size_t items = count != nullptr ? count(control) : control->items.size();
    // -1 is let through to the row's select. With three items, -1 to 2 pass and 3 throws. The cast
    // to int matters: compared as size_t, -1 would become a huge number and be refused.
    if (index < -1 || index >= static_cast<int>(items)) {
        throw OperatorError(Describe(id) + " has no item " + std::to_string(index));
    }
    ::SetFocus(control);
    select(control, index);
}

void WindowOperator::DoubleClickItem(int id, int index) {
    HWND control = Usable(id);
    if (control->cls != WindowClass::ListBox) {
        throw OperatorError(Describe(id) + " is not a list box");
    }
    // Stricter than Select: -1 is refused here, since a double click needs an item under it.
    if (index < 0 || index >= static_cast<int>(control->items.size())) {
        throw OperatorError(Describe(id) + " has no item " + std::to_string(index));
    }
    Select(id, index);
    // The selection may have closed the window; only a list that is still there is heard.
    if (IsWindow(control)) {
        NotifyParent(control, LBN_DBLCLK);
    }
}

HWND WindowOperator::UsableTree(int id, HTREEITEM item) const {
    HWND tree = Usable(id);
    // One test covers both a control that is no tree and an item the tree does not hold, hence the
    // shared message.
    if (!IsTreeItem(tree, item)) {
        throw OperatorError(Describe(id) + " is no tree holding that item");
    }
    return tree;
}

void WindowOperator::SelectTreeItem(int id, HTREEITEM item) {
    HWND tree = UsableTree(id, item);
    ::SetFocus(tree);
    ::SelectTreeItem(tree, item, TVC_BYMOUSE);
}

// Unlike SelectTreeItem, this sets neither focus nor selection itself; it only sends the toggle.
void WindowOperator::ToggleTreeItem(int id, HTREEITEM item) {
    HWND tree = UsableTree(id, item);
    SendMessageW(tree, TVM_EXPAND, TVE_TOGGLE, reinterpret_cast<LPARAM>(item));
}

void WindowOperator::ShowPage(int index) {
    if (!IsKind(m_top, WindowKind::PropertySheet)) {
        throw OperatorError("the window on top is not a property sheet");
    }
    HWND tab = GetDlgItem(m_top, AFX_IDC_TAB_CONTROL);
    // The tab control's items stand for the pages: with three of them, 0 to 2 are accepted.
    if (tab == nullptr || index < 0 || index >= static_cast<int>(tab->items.size())) {
        throw OperatorError("the sheet has no page " + std::to_string(index));
    }
    SendMessageW(m_top, PSM_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void WindowOperator::PressKey(Key key) {
    // The window on top has first say. A key handler returns true when it took the key, which ends
    // the handling; false passes it on.
    if (RowOf(m_top).key != nullptr && RowOf(m_top).key(m_top, key)) {
        return;
    }
    HWND focus = Focused();
    // A control's own window (a tree's label editor) leaves the control its keys first, and Tab
    // goes on from the control.
    HWND owner = focus != nullptr && IsKind(focus->parent, WindowKind::Control) ? focus->parent
                                                                               : nullptr;
    if (owner != nullptr && RowOf(owner).key != nullptr && RowOf(owner).key(owner, key)) {
        return;
    }
    // A focused control that has since been hidden or disabled gets no keys, but Enter, Tab and
    // Escape still reach the fallbacks below.
    if (focus != nullptr && IsShownAndEnabled(focus) && RowOf(focus).key != nullptr &&
        RowOf(focus).key(focus, key)) {
        return;
    }
    switch (key) {
        case Key::Enter:
        case Key::CtrlEnter:
            PressDefault();
            return;
        case Key::Tab:
        case Key::ShiftTab:
            // With nothing focused, NextTabStop is given null as its starting point.
            if (HWND next = NextTabStop(m_top, owner != nullptr ? owner : focus,
                                        key == Key::ShiftTab);
                next != nullptr) {
                FocusByKey(next);
            }
            return;
        case Key::Escape:
            PressEscape();
            return;
        default:
            return;  // a key that means nothing here
    }
}

void WindowOperator::PressDefault() {
    // The low word of the DM_GETDEFID answer is the button's id. If no control has that id, the
    // command is still sent, with a null lParam.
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
    // Outside a message box, IDCANCEL is sent even when there is no Cancel button; one that exists
    // but is hidden or disabled blocks it.
    if (IsKind(m_top, WindowKind::MessageBox) && button == nullptr) {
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

void WindowOperator::PressMnemonic(wchar_t letter) {
    const wchar_t wanted = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(letter)));
    const std::vector<HWND> order = ControlOrder(m_top);
    const size_t count = order.size();
    // The search starts just after the focused control. With five controls and focus on index 1,
    // the order is 2, 3, 4, 0, 1, so the focused one is tried last. If the focus is not in the
    // list, it starts at 0.
    size_t start = 0;
    for (size_t i = 0; i < count; ++i) {
        if (order[i] == m_top->focus) {
            start = i + 1;
        }
    }
    std::vector<HWND> hits;
    for (size_t k = 0; k < count; ++k) {
        // The remainder also covers focus on the last control, where start equals count and wraps
        // to 0. An empty list never enters the loop, so there is no division by zero.
        HWND c = order[(start + k) % count];
        if (Asks(RowOf(c).caption, c) && IsShownAndEnabled(c) && AccessKeyOf(c) == wanted) {
            // Gathers every match instead of stopping at the first, because the number of hits
            // decides below between clicking and focusing.
            hits.push_back(c);
        }
    }
    if (hits.empty()) {
        return;
    }
    HWND hit = hits.front();
    if (!Asks(RowOf(hit).clickable, hit)) {
        // A label: the value right after it (which Tab passes by), else the next tab stop.
        const auto at = std::find(order.begin(), order.end(), hit);
        // The hit came from this same list, so it is found and stepping one past it reaches the
        // end at most.
        HWND next = at + 1 != order.end() ? *(at + 1) : nullptr;
        if (next == nullptr || !Asks(RowOf(next).selectable, next) || !IsShownAndEnabled(next)) {
            next = NextTabStop(m_top, hit, false);
        }
        if (next != nullptr) {
            FocusByKey(next);
        }
        return;
    }
    ::SetFocus(hit);
    // With two captions sharing a letter, each press only moves the focus; as the search starts
    // after the focus, repeated presses alternate between two such buttons.
    if (hits.size() == 1) {
        SendMessageW(hit, BM_CLICK, 0, 0);
    }
}

void WindowOperator::Answer(const std::string& button) {
    if (!IsKind(m_top, WindowKind::MessageBox)) {
        throw OperatorError("no message box is showing");
    }
    // Words are matched exactly, in lower case; 0 marks an unknown word, as none of these button
    // ids is 0.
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
    // Click applies the usual checks, so a hidden or disabled button still throws.
    Click(id);
}

void WindowOperator::Choose(const std::string& pathOrCancel) {
    // The message carries a pointer into this local string, valid only until Choose returns; a
    // chooser that keeps the path must copy it.
    const std::wstring path = win32::Widen(pathOrCancel);
    const LPARAM choice = pathOrCancel == "cancel" ? 0 : reinterpret_cast<LPARAM>(path.c_str());
    const LRESULT answer = SendMessageW(m_top, WM_AGENT_CHOOSE, 0, choice);
    // Tested before the general case, since kChooseNotListed also differs from TRUE and would
    // otherwise be reported as no chooser showing.
    if (answer == kChooseNotListed) {
        throw OperatorError("the chooser \"" + win32::Narrow(WindowText(m_top)) +
                            "\" is showing, and \"" + pathOrCancel + "\" is not in it");
    }
    if (answer != TRUE) {
        throw OperatorError("no file or folder chooser is showing");
    }
}
