// The actions a person has on the window on top: click, type, select, show a sheet page, press
// a key, answer a message box. The same entry points serve a test's agent, the host tool's
// script and a real-window view. An action a person could not take (no such control, a hidden
// or disabled one, an item that is not there) throws OperatorError and changes nothing. A key
// can always be pressed: where it means nothing (Space on a label) nothing happens.
#pragma once

#include <stdexcept>
#include <string>

#include "Keys.h"
#include "WindowModel.h"

// Sent by Choose to the chooser on top (a file dialog, a folder or mail-folder chooser), with
// lParam the chosen path (LPCWSTR) or 0 for cancel; a chooser answers TRUE when it took it,
// kChooseNotListed when it offers nothing of that name.
constexpr UINT WM_AGENT_CHOOSE = WM_USER + 0x7A00;
constexpr LRESULT kChooseNotListed = 2;

class OperatorError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class WindowOperator {
public:
    explicit WindowOperator(HWND top);

    HWND Window() const { return m_top; }
    // The control with this id: on the shown page of a sheet first, then the window itself,
    // then a control's own windows (a tree's label editor).
    HWND Find(int id) const;
    HWND Control(int id) const;  // Find, or throws

    void Click(int id);
    void Type(int id, const std::wstring& text);
    void Select(int id, int index);
    // A double click on item `index` of a list box: selects it as Select does, then the parent
    // hears LBN_DBLCLK.
    void DoubleClickItem(int id, int index);
    // A person's click on an item of a tree: selects it (TVC_BYMOUSE); on its button, or a
    // double click, opens or folds it.
    void SelectTreeItem(int id, HTREEITEM item);
    void ToggleTreeItem(int id, HTREEITEM item);
    void ShowPage(int index);
    void PressEnter() { PressKey(Key::Enter); }
    // A key (Keys.h) on the focused control of the window: the control's class takes its own
    // keys, the window the rest.
    void PressKey(Key key);
    // Alt+letter: the shown, enabled label or button whose access key it is (AccessKeyOf in
    // Navigation.h; the first after the focus, wrapping round). A label focuses the tab stop after it; a button
    // is clicked, or only focused when another caption underlines the same letter.
    void PressMnemonic(wchar_t letter);
    // Types at the caret of an edit as a person does (over its selection; EN_CHANGE), focusing
    // it first; a single-line edit takes the text up to its first line break.
    void Insert(int id, const std::wstring& text);
    // A person clicks into a control: it takes the focus, nothing else happens.
    void SetFocus(int id);
    // The selection of an edit or a selectable text, as EM_SETSEL (end -1: to the end of the
    // text).
    void SetSelection(int id, int start, int end);
    // The focused control of the window, or null.
    HWND Focused() const;
    // Picks a date in a date-time picker, as a person does in its calendar.
    void SetDate(int id, const SYSTEMTIME& date);
    // Answers the message box on top with "ok", "cancel", "yes" or "no".
    void Answer(const std::string& button);
    // Chooses a path in the chooser on top, or cancels it for "cancel".
    void Choose(const std::string& pathOrCancel);

    std::wstring Text(int id) const { return WindowText(Control(id)); }
    bool IsChecked(int id) const { return Control(id)->check == BST_CHECKED; }
    bool IsEnabled(int id) const { return IsWindowEnabled(Control(id)) != 0; }
    bool IsVisible(int id) const { return IsWindowVisible(Control(id)) != 0; }
    // The shown page of a sheet, or null.
    HWND CurrentPage() const;

private:
    HWND Usable(int id) const;  // visible and enabled, or throws
    HWND TypableEdit(int id) const;  // a usable edit that is not read-only, or throws
    HWND UsableTree(int id, HTREEITEM item) const;  // a usable tree holding the item, or throws
    void PressDefault();
    void PressEscape();
    HWND m_top;
};
