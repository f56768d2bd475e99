// The desktop: who operates modal windows. DoModal hands its window to the desktop, which asks
// the agent to operate it and returns when EndDialog was called. Headless, the agent is code (a
// test) or a script; with a real-window view it is the person. Message boxes are modal windows
// too, so an agent answers them as it operates any window.
//
// An agent that returns while its window is still open has left it open: the desktop records
// the failure and ends the window's loop with IDCANCEL, running none of its handlers, so a
// forgotten window is a failure and never a hang.
#pragma once

#include <string>
#include <vector>

#include "platform/win32/WinTypes.h"
#include "platform/win32/WinUser.h"

class CAgent {
public:
    virtual ~CAgent() = default;
    // Operates `window`, the modal window now on top, until it ends.
    virtual void Operate(HWND window) = 0;
    // Why this agent cannot operate windows for the calling thread (one line), or empty when it
    // can: asked before a library builds any window, so a refused call shows nothing.
    virtual std::string Refusal() const { return std::string(); }
};

struct ShownMessage {
    std::wstring text;
    UINT style = 0;
};

class CDesktop {
public:
    static CDesktop& Instance();

    // Installs the agent (not owned); returns the one it replaces.
    CAgent* SetAgent(CAgent* agent);
    // The installed agent, or null: then a modal window has nobody to operate it.
    CAgent* Agent() const { return m_agent; }
    INT_PTR RunModal(HWND window);
    // Shows a modal message box; returns the id of the button that closed it.
    int MessageBox(LPCWSTR text, LPCWSTR caption, UINT style);

    HWND Top() const { return m_modal.empty() ? nullptr : m_modal.back(); }
    // Whether the window runs a modal loop now (it or one on top of it is being operated).
    bool IsModal(HWND window) const;
    const std::vector<ShownMessage>& Shown() const { return m_shown; }
    void ClearShown() { m_shown.clear(); }
    // Windows the agent left open since the last Reset, by caption.
    const std::vector<std::wstring>& LeftOpen() const { return m_leftOpen; }
    void Reset();

    // The screen's logical dots per inch.
    int LogPixelsX() const { return 96; }
    int LogPixelsY() const { return 96; }

private:
    CDesktop() = default;
    CAgent* m_agent = nullptr;
    std::vector<HWND> m_modal;
    std::vector<ShownMessage> m_shown;
    std::vector<std::wstring> m_leftOpen;
};

// The framework's message box, captioned with the program's name.
int AfxMessageBox(LPCWSTR text, UINT style = MB_OK);
