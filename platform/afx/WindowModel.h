// The window model: every window of the process as a record, like the window manager's own
// tables, and the window system calls over it. Nothing here draws or needs a display; a view may
// observe the model (WindowObserver) and show it.
//
// A record lives from CreateWindowRecord to DestroyWindow; an HWND of a destroyed window is
// never dereferenced (IsWindow answers FALSE and the calls do nothing). Messages go to the
// procedure the window was made with (its class's, WindowClasses.h) or the one a framework put
// in its place (SetWindowProc); the model knows no framework object.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/win32/WinTypes.h"
#include "platform/win32/WinUser.h"

enum class WindowClass {
    Frame,  // a top-level window of the host
    Dialog,
    PropertySheet,
    Button,
    Edit,
    Static,
    ListBox,
    ComboBox,
    DateTimePicker,
    TabControl,
    MessageBox,
    FileDialog,  // the open-file dialog, which a view shows as its own file dialog
    TreeView,
};

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

// Makes the class known to the window manager: its Windows name and the procedure its windows
// start with. The registry of window classes registers every class when the library loads.
void RegisterWindowClass(WindowClass cls, const wchar_t* name, WNDPROC procedure);
// The registered name that dumps and FindWindowEx speak of; "" for a class not registered.
const wchar_t* WindowClassName(WindowClass cls);

// What another layer keeps with a window (the framework its objects), freed with the window
// after every message of its destruction.
class WindowExtra {
public:
    virtual ~WindowExtra() = default;
};

struct HWND__ {
    WindowClass cls = WindowClass::Static;
    int id = 0;
    std::wstring text;
    DWORD style = 0;
    RECT rect;  // in the parent's client coordinates; screen coordinates for a top-level window
    HWND parent = nullptr;
    std::vector<HWND> children;  // in creation order, which is the tab order
    WNDPROC proc = nullptr;      // the procedure messages go to
    std::unique_ptr<WindowExtra> extra;
    std::unique_ptr<WindowExtra> classData;  // what a class keeps beyond these fields (a tree's items)
    int check = BST_UNCHECKED;
    std::vector<std::wstring> items;
    int curSel = -1;
    SYSTEMTIME time;
    std::wstring templateName;  // the template a dialog was made from, for dumps
    HWND focus = nullptr;       // the focused control, kept by the top-level window
    int defaultId = 0;          // a dialog's own default button once focus moved it; 0: the
                                // one its buttons' styles name
    int anchor = 0;             // an edit's selection runs from the anchor to the caret,
    int caret = 0;              // which may stand before it
    bool dropped = false;       // a combo box's list is open
    bool modalEnded = false;
    INT_PTR modalResult = 0;
};

// Focus: heard on the newly focused control. An edit's selection moving is a State change.
enum class WindowChange { Created, Destroyed, Text, State, Rect, Items, Invalidated, Focus };

// One item of a tree (TreeControl.h): inserted; about to be deleted (still in its place, its
// children already gone) and deleted (out of its parent, freed after this); or changed (text,
// expanded state, children, selection, its text edited).
struct _TREEITEM;
using HTREEITEM = _TREEITEM*;
enum class ItemChange { Inserted, Deleting, Deleted, Changed };

class WindowObserver {
public:
    virtual ~WindowObserver() = default;
    virtual void OnWindowChanged(HWND hwnd, WindowChange change) = 0;
    // Heard for each item, so that a view changes that one item in place.
    virtual void OnItemChanged(HWND, HTREEITEM, ItemChange) {}
};
void AddWindowObserver(WindowObserver* observer);
void RemoveWindowObserver(WindowObserver* observer);

// Creates a window record; a child is appended to its parent's children. The text, style and
// rectangle are taken as given (rect in the parent's client coordinates).
HWND CreateWindowRecord(WindowClass cls, HWND parent, int id, const std::wstring& text,
                        DWORD style, const RECT& rect);
// Sends WM_DESTROY to the window and then to its children, detaches their objects, frees them.
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);

LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
inline LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return SendMessageW(hwnd, message, wParam, lParam);
}
// Puts `procedure` in the place of the window's procedure; returns the one it replaces (which
// the new one calls for what it does not handle), or null for no window.
WNDPROC SetWindowProc(HWND hwnd, WNDPROC procedure);
LRESULT CallWindowProcW(WNDPROC procedure, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// What every window does: its text (WM_SETTEXT, WM_GETTEXT, WM_GETTEXTLENGTH). A class's
// procedure calls it for the messages it does not handle itself.
LRESULT DefWindowProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// For class procedures: tells the observers of a change, and the parent of a notification
// (WM_COMMAND with the window's id and `code`).
void NotifyObservers(HWND hwnd, WindowChange change);
void NotifyItemObservers(HWND hwnd, HTREEITEM item, ItemChange change);
void NotifyParent(HWND hwnd, WORD code);
// WM_NOTIFY to the parent, `header` (the head of the structure sent) filled in; its answer.
LRESULT NotifyParentOf(HWND hwnd, UINT code, NMHDR* header);

HWND GetDlgItem(HWND parent, int id);
int GetDlgCtrlID(HWND hwnd);
HWND GetParent(HWND hwnd);
HWND FindWindowExW(HWND parent, HWND childAfter, LPCWSTR className, LPCWSTR windowName);
BOOL SetWindowTextW(HWND hwnd, LPCWSTR text);
int GetWindowTextW(HWND hwnd, LPWSTR buffer, int size);
std::wstring WindowText(HWND hwnd);
BOOL ShowWindow(HWND hwnd, int command);
BOOL EnableWindow(HWND hwnd, BOOL enable);
BOOL IsWindowVisible(HWND hwnd);  // the window and all its parents are visible
BOOL IsWindowEnabled(HWND hwnd);
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL GetClientRect(HWND hwnd, LPRECT rect);
BOOL GetWindowRect(HWND hwnd, LPRECT rect);  // screen coordinates
BOOL ClientToScreen(HWND hwnd, LPPOINT point);
BOOL ScreenToClient(HWND hwnd, LPPOINT point);
BOOL InvalidateRect(HWND hwnd, LPCRECT rect, BOOL erase);
// Every window waits to be painted again, as after a change of the system colours.
void InvalidateAllWindows();
HWND SetFocus(HWND hwnd);
HWND GetFocus();
HWND TopLevelOf(HWND hwnd);

// Ends a modal window: its modal loop returns `result` once the current message is handled.
BOOL EndDialog(HWND hwnd, INT_PTR result);
