// The actions a person has on the window on top: click, type, select, show a sheet page, press
// Enter, answer a message box. The same entry points serve a test's agent, the host tool's
// script and a real-window view. An action a person could not take (no such control, a hidden
// or disabled one, an item that is not there) throws OperatorError and changes nothing.
#pragma once

#include <stdexcept>
#include <string>

#include "WindowModel.h"

// Sent by Choose to the chooser on top (a file dialog, a folder or mail-folder chooser), with
// lParam the chosen path (LPCWSTR) or 0 for cancel; a chooser answers TRUE when it took it.
constexpr UINT WM_AGENT_CHOOSE = WM_USER + 0x7A00;

class OperatorError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class WindowOperator {
public:
    explicit WindowOperator(HWND top);

    HWND Window() const { return m_top; }
    // The control with this id: on the shown page of a sheet first, then the window itself.
    HWND Find(int id) const;
    HWND Control(int id) const;  // Find, or throws

    void Click(int id);
    void Type(int id, const std::wstring& text);
    void Select(int id, int index);
    void ShowPage(int index);
    void PressEnter();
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
    HWND m_top;
};
