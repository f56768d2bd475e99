/*
 * Runs modal windows as nested calls: RunModal puts the window on a stack, lets the agent operate
 * it and turns the state it is left in into a result. MessageBox builds an ordinary window with
 * button children and sends it down the same path. The caller of RunModal still owns the window
 * and destroys it afterwards. Reset clears the records of shown messages and windows left open,
 * but neither the agent nor the stack.
 */
#include "Desktop.h"

#include <algorithm>

#include "WindowModel.h"
#include "platform/win32/SystemTexts.h"

namespace {

constexpr int kIconSize = 32;

struct ButtonSpec {
    int id;
    const wchar_t* text;
};

using win32::SystemText;
constexpr auto Text = win32::SystemTextOf;

// The order matters: MessageBox lays the buttons out from left to right and gives the first one
// the default style and the focus. A type without a case gets a single OK.
std::vector<ButtonSpec> MessageBoxButtons(UINT style) {
    switch (style & MB_TYPEMASK) {
        case MB_OKCANCEL:
            return {{IDOK, Text(SystemText::Ok)}, {IDCANCEL, Text(SystemText::Cancel)}};
        case MB_YESNOCANCEL:
            return {{IDYES, Text(SystemText::Yes)},
                    {IDNO, Text(SystemText::No)},
                    {IDCANCEL, Text(SystemText::Cancel)}};
        case MB_YESNO:
            return {{IDYES, Text(SystemText::Yes)}, {IDNO, Text(SystemText::No)}};
        default:
            return {{IDOK, Text(SystemText::Ok)}};
    }
}

}  // namespace

CDesktop& CDesktop::Instance() {
    static CDesktop desktop;
    return desktop;
}

CAgent* CDesktop::SetAgent(CAgent* agent) {
    CAgent* previous = m_agent;
    m_agent = agent;
    return previous;
}

void CDesktop::Reset() {
    m_shown.clear();
    m_leftOpen.clear();
}

// The agent may open another modal window from within Operate; that call pushes and pops its own
// entry before this one continues.
INT_PTR CDesktop::RunModal(HWND window) {
    m_modal.push_back(window);
    if (m_agent != nullptr) {
        m_agent->Operate(window);
    }
    m_modal.pop_back();
    // Checked before `window` is read, since the window may have been destroyed while it was
    // operated.
    if (!IsWindow(window)) {
        return -1;
    }
    // This is also the path when no agent is installed and nothing ended the window.
    if (!window->modalEnded) {
        m_leftOpen.push_back(window->text);
        return IDCANCEL;
    }
    return window->modalResult;
}

bool CDesktop::IsModal(HWND window) const {
    return std::find(m_modal.begin(), m_modal.end(), window) != m_modal.end();
}

int CDesktop::MessageBox(LPCWSTR text, LPCWSTR caption, UINT style) {
    const std::wstring body = text != nullptr ? text : L"";
    // Recorded before the box runs, so the agent already finds the message in Shown while it
    // operates the box.
    m_shown.push_back({body, style});
    const std::vector<ButtonSpec> buttons = MessageBoxButtons(style);
    // Laid out like the system's box: the icon and the text on top, the buttons centred below.
    // The box keeps its type and icon bits in its own style, so a view can draw them.
    const UINT icon = style & MB_ICONMASK;
    const int textLeft = icon != 0 ? 12 + kIconSize + 12 : 12;
    // Counts 6 pixels a character, within 180 to 480. A text of 200 characters without breaks
    // needs 1200, so the width is 480, the lines are 1 + 1200 / 480 = 3 and the height is 3 * 12 +
    // 4 = 40.
    const int textWidth = std::max(180, std::min(480, static_cast<int>(body.size()) * 6));
    int lines = 1 + static_cast<int>(std::count(body.begin(), body.end(), L'\n'));
    lines += static_cast<int>(body.size()) * 6 / textWidth;
    const int textHeight = std::max(36, lines * 12 + 4);
    const int buttonTop = 12 + textHeight + 12;
    const int width =
        std::max(textLeft + textWidth + 12, static_cast<int>(buttons.size()) * 81 + 18);
    HWND box = CreateWindowRecord(WindowClass::MessageBox, nullptr, 0,
                                  caption != nullptr ? caption : L"",
                                  WS_VISIBLE | (style & (MB_TYPEMASK | MB_ICONMASK)),
                                  {200, 200, 200 + width, 200 + buttonTop + 23 + 13});
    // SS_NOPREFIX keeps an ampersand in the message as a plain character.
    CreateWindowRecord(WindowClass::Static, box, 0xFFFF, body,
                       WS_CHILD | WS_VISIBLE | SS_NOPREFIX,
                       {textLeft, 12, textLeft + textWidth, 12 + textHeight});
    // Each button takes 81 pixels, 75 wide and a gap of 6; the 6 added here makes up for the gap
    // after the last one. In a box 248 wide, two buttons start at (248 - 162 + 6) / 2 = 46 and end
    // at 202, which leaves 46 on the right too.
    int x = (width - static_cast<int>(buttons.size()) * 81 + 6) / 2;
    for (size_t i = 0; i < buttons.size(); ++i) {
        const DWORD kind = i == 0 ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
        HWND b = CreateWindowRecord(WindowClass::Button, box, buttons[i].id, buttons[i].text,
                                    WS_CHILD | WS_VISIBLE | WS_TABSTOP | kind,
                                    {x, buttonTop, x + 75, buttonTop + 23});
        if (i == 0) {
            SetFocus(b);
        }
        x += 81;
    }
    INT_PTR result = RunModal(box);
    DestroyWindow(box);
    return static_cast<int>(result);
}

int AfxMessageBox(LPCWSTR text, UINT style) {
    return CDesktop::Instance().MessageBox(text, L"QDProp", style);
}
