// The host program's main window: it records what the libraries send it, as the host's own
// window would receive it.
#pragma once

#include <vector>

#include "platform/afx/Wnd.h"

struct ReceivedMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class CHostWindow : public CWnd {
public:
    CHostWindow();
    ~CHostWindow() override;
    const std::vector<ReceivedMessage>& Received() const { return m_received; }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    std::vector<ReceivedMessage> m_received;
};
