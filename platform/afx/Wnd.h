// CObject, CCmdTarget and CWnd: the framework's window object over a window of the model.
// A CWnd is attached to at most one window; attaching puts the framework's procedure in the
// place of the window's own (which then serves as the class's behaviour), so messages sent to
// the window reach the object's message map. Destroying the window detaches the object (m_hWnd
// becomes null); destroying the object detaches it without destroying the window.
#pragma once

#include "MessageMap.h"
#include "Object.h"
#include "Rect.h"
#include "String.h"
#include "WindowModel.h"

class CDataExchange;

class CCmdTarget : public CObject {
protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;
};

class CWnd : public CCmdTarget {
public:
    CWnd() = default;
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd = nullptr;
    operator HWND() const { return m_hWnd; }  // NOLINT
    HWND GetSafeHwnd() const { return m_hWnd; }

    // The permanent object of the window, or a wrapper that lives as long as the window.
    static CWnd* FromHandle(HWND hwnd);
    // The object attached to the window, or null.
    static CWnd* FromHandlePermanent(HWND hwnd);
    BOOL Attach(HWND hwnd);
    HWND Detach();
    BOOL SubclassDlgItem(UINT id, CWnd* parent);

    CWnd* GetDlgItem(int id) const;
    int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
    int SetDlgCtrlID(int id);  // returns the previous id
    CWnd* GetParent() const;
    void SetWindowText(LPCTSTR text) { ::SetWindowTextW(m_hWnd, text); }
    void GetWindowText(CString& text) const { text = CString(::WindowText(m_hWnd)); }
    CString GetWindowText() const { return CString(::WindowText(m_hWnd)); }
    BOOL ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }
    BOOL EnableWindow(BOOL enable = TRUE) { return ::EnableWindow(m_hWnd, enable); }
    BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
    BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE) {
        ::MoveWindow(m_hWnd, x, y, width, height, repaint);
    }
    void MoveWindow(LPCRECT rect, BOOL repaint = TRUE) {
        ::MoveWindow(m_hWnd, rect->left, rect->top, rect->right - rect->left,
                     rect->bottom - rect->top, repaint);
    }
    void GetClientRect(LPRECT rect) const { ::GetClientRect(m_hWnd, rect); }
    void GetWindowRect(LPRECT rect) const { ::GetWindowRect(m_hWnd, rect); }
    void ClientToScreen(LPPOINT point) const { ::ClientToScreen(m_hWnd, point); }
    void ClientToScreen(LPRECT rect) const;
    void ScreenToClient(LPPOINT point) const { ::ScreenToClient(m_hWnd, point); }
    void ScreenToClient(LPRECT rect) const;
    void Invalidate(BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, nullptr, erase); }
    CWnd* SetFocus();
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        return ::SendMessageW(m_hWnd, message, wParam, lParam);
    }
    DWORD GetStyle() const { return ::IsWindow(m_hWnd) ? m_hWnd->style : 0; }

    // Moves the member data to the controls (FALSE) or back (TRUE) through DoDataExchange.
    BOOL UpdateData(BOOL saveAndValidate = TRUE);
    virtual BOOL DestroyWindow();

    // The window procedure: the message map first, then the class's own behaviour.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

protected:
    virtual void DoDataExchange(CDataExchange*) {}
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    // WM_NOTIFY: the row of the sender's id and code; its handler sets the answer.
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    void OnDestroy() {}
    // The default owner-draw handling: an owner-drawn button has no look of its own, so nothing
    // is drawn unless the owner draws it.
    void OnDrawItem(int, DRAWITEMSTRUCT*) {}

    DECLARE_MESSAGE_MAP()
};

// Delivers a message to a window object; a framework exception that escapes the handler is
// reported to the user (CException::ReportError) and the message answers 0.
LRESULT AfxCallWndProc(CWnd* wnd, UINT message, WPARAM wParam, LPARAM lParam);
