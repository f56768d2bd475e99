#include "HostWindow.h"

CHostWindow::CHostWindow() {
    Attach(CreateWindowRecord(WindowClass::Frame, nullptr, 0, L"QDProp host", WS_VISIBLE,
                              {0, 0, 1024, 768}));
}

CHostWindow::~CHostWindow() { ::DestroyWindow(Detach()); }

LRESULT CHostWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Application messages are what a library tells the host; the rest is the window's own.
    if (message >= WM_USER) {
        m_received.push_back({message, wParam, lParam});
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
