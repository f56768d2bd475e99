/*
 * Keeps the window records: it creates and destroys them, delivers messages to their procedures
 * and tells the observers what changed. A handle is the address of a record and counts only while
 * it is in the LiveWindows set, which IsWindow asks before a record is touched. CreateWindowRecord
 * takes the procedure from the class registry, so a class has to be registered before its first
 * window is made. Messages run at once, inside SendMessageW, and a handler may change or destroy
 * windows before the call returns.
 */
#include "WindowModel.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

namespace {

// Looking a handle up here compares addresses without reading the record, so a handle whose window
// is gone can still be tested.
std::unordered_set<HWND>& LiveWindows() {
    static std::unordered_set<HWND> windows;
    return windows;
}

std::vector<WindowObserver*>& Observers() {
    static std::vector<WindowObserver*> observers;
    return observers;
}

HWND g_focus = nullptr;

void Changed(HWND hwnd, WindowChange change) {
    // The loop walks the list itself, not a copy, so an observer must not add or remove observers
    // while it is being told.
    for (WindowObserver* o : Observers()) {
        o->OnWindowChanged(hwnd, change);
    }
}

struct RegisteredClass {
    const wchar_t* name = L"";
    WNDPROC procedure = nullptr;
};

std::unordered_map<WindowClass, RegisteredClass>& Classes() {
    static std::unordered_map<WindowClass, RegisteredClass> classes;
    return classes;
}

}  // namespace

void RegisterWindowClass(WindowClass cls, const wchar_t* name, WNDPROC procedure) {
    // Registering a class again replaces its entry, but windows already made keep their procedure.
    // Only the pointer to the name is kept, so the name must live as long as the registry, as a
    // string literal does.
    Classes()[cls] = {name, procedure};
}

const wchar_t* WindowClassName(WindowClass cls) {
    const auto it = Classes().find(cls);
    return it != Classes().end() ? it->second.name : L"";
}

void NotifyObservers(HWND hwnd, WindowChange change) { Changed(hwnd, change); }

void NotifyItemObservers(HWND hwnd, HTREEITEM item, ItemChange change) {
    for (WindowObserver* o : Observers()) {
        o->OnItemChanged(hwnd, item, change);
    }
}

LRESULT NotifyParentOf(HWND hwnd, UINT code, NMHDR* header) {
    if (!IsWindow(hwnd) || hwnd->parent == nullptr) {
        return 0;
    }
    // The header is passed by address. A larger notification such as NMTREEVIEWW has its NMHDR as
    // first member, so the parent can cast back to the whole structure and also write answers into
    // it.
    header->hwndFrom = hwnd;
    header->idFrom = static_cast<UINT_PTR>(hwnd->id);
    header->code = code;
    return SendMessageW(hwnd->parent, WM_NOTIFY, static_cast<WPARAM>(hwnd->id),
                        reinterpret_cast<LPARAM>(header));
}

void NotifyParent(HWND hwnd, WORD code) {
    if (IsWindow(hwnd) && hwnd->parent != nullptr) {
        // The id goes into the low word and the code into the high one: id 1000 (0x3E8) with code
        // 0x300 gives 0x030003E8.
        SendMessageW(hwnd->parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(hwnd->id), code),
                     reinterpret_cast<LPARAM>(hwnd));
    }
}

// The list does not own the observer, which must be removed before it dies. One added twice is
// told twice, and a single removal takes out both entries.
void AddWindowObserver(WindowObserver* observer) { Observers().push_back(observer); }

void RemoveWindowObserver(WindowObserver* observer) {
    auto& list = Observers();
    list.erase(std::remove(list.begin(), list.end(), observer), list.end());
}

HWND CreateWindowRecord(WindowClass cls, HWND parent, int id, const std::wstring& text, DWORD style,
                        const RECT& rect) {
    auto* hwnd = new HWND__;
    hwnd->cls = cls;
    hwnd->id = id;
    hwnd->text = text;
    hwnd->style = style;
    hwnd->rect = rect;
    const auto registered = Classes().find(cls);
    // A class that is not registered, or has no procedure, gets the default one, so a new window
    // can always be sent messages.
    hwnd->proc = registered != Classes().end() && registered->second.procedure != nullptr
                     ? registered->second.procedure
                     : DefWindowProcW;
    hwnd->parent = IsWindow(parent) ? parent : nullptr;
    // The window joins the live set and its parent's children before observers hear of it;
    // otherwise IsWindow would still deny it when they ask.
    LiveWindows().insert(hwnd);
    if (hwnd->parent != nullptr) {
        hwnd->parent->children.push_back(hwnd);
    }
    Changed(hwnd, WindowChange::Created);
    return hwnd;
}

BOOL IsWindow(HWND hwnd) { return hwnd != nullptr && LiveWindows().count(hwnd) != 0; }

BOOL DestroyWindow(HWND hwnd) {
    if (!IsWindow(hwnd)) {
        return FALSE;
    }
    // The handler runs first, while the children, the parent link and the focus are still in place
    // for it to use.
    SendMessageW(hwnd, WM_DESTROY, 0, 0);
    // Children may have been destroyed by the handler; take a copy of what is left.
    const std::vector<HWND> children = hwnd->children;
    // Each child takes itself out of hwnd->children as it goes, which would upset a loop over that
    // vector. A child in the copy that a sibling's handler has already destroyed is turned away by
    // IsWindow.
    for (HWND child : children) {
        DestroyWindow(child);
    }
    if (hwnd->parent != nullptr && IsWindow(hwnd->parent)) {
        auto& siblings = hwnd->parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), hwnd), siblings.end());
        // Only the window itself needs comparing: if a window below it had the focus, the
        // recursion above has cleared it.
        if (TopLevelOf(hwnd->parent)->focus == hwnd) {
            TopLevelOf(hwnd->parent)->focus = nullptr;
        }
    }
    if (g_focus == hwnd) {
        g_focus = nullptr;
    }
    // Observers are told while the handle is still live and the record readable. After the erase,
    // IsWindow denies the handle, and after the delete nothing may read through it.
    Changed(hwnd, WindowChange::Destroyed);
    LiveWindows().erase(hwnd);
    hwnd->extra.reset();
    delete hwnd;
    return TRUE;
}

LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return IsWindow(hwnd) ? CallWindowProcW(hwnd->proc, hwnd, message, wParam, lParam) : 0;
}

WNDPROC SetWindowProc(HWND hwnd, WNDPROC procedure) {
    if (!IsWindow(hwnd) || procedure == nullptr) {
        return nullptr;
    }
    // The previous procedure is returned so that a replacement can pass on, through
    // CallWindowProcW, the messages it does not handle itself.
    const WNDPROC previous = hwnd->proc;
    hwnd->proc = procedure;
    return previous;
}

LRESULT CallWindowProcW(WNDPROC procedure, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return procedure != nullptr && IsWindow(hwnd) ? procedure(hwnd, message, wParam, lParam) : 0;
}

LRESULT DefWindowProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!IsWindow(hwnd)) {
        return 0;
    }
    switch (message) {
        case WM_SETTEXT:
            // A null pointer sets the empty text.
            hwnd->text = lParam != 0 ? reinterpret_cast<LPCWSTR>(lParam) : L"";
            hwnd->anchor = hwnd->caret = 0;  // a new text puts the caret at its start
            Changed(hwnd, WindowChange::Text);
            return TRUE;
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(hwnd->text.size());
        case WM_GETTEXT: {
            auto* out = reinterpret_cast<wchar_t*>(lParam);
            const auto size = static_cast<size_t>(wParam);
            if (out == nullptr || size == 0) {
                return 0;
            }
            // The size includes the terminating zero: "Hello" read with size 4 gives "Hel" and the
            // answer 3.
            const size_t n = std::min(hwnd->text.size(), size - 1);
            std::wmemcpy(out, hwnd->text.data(), n);
            out[n] = 0;
            return static_cast<LRESULT>(n);
        }
        default:
            return 0;
    }
}

HWND GetDlgItem(HWND parent, int id) {
    if (!IsWindow(parent)) {
        return nullptr;
    }
    // Only direct children are searched, and of several with the same id the one created first is
    // found.
    for (HWND child : parent->children) {
        if (child->id == id) {
            return child;
        }
    }
    return nullptr;
}

int GetDlgCtrlID(HWND hwnd) { return IsWindow(hwnd) ? hwnd->id : 0; }

HWND GetParent(HWND hwnd) { return IsWindow(hwnd) ? hwnd->parent : nullptr; }

HWND FindWindowExW(HWND parent, HWND childAfter, LPCWSTR className, LPCWSTR windowName) {
    if (!IsWindow(parent)) {
        return nullptr;
    }
    // The search begins after childAfter, so passing the last result back finds the next match. If
    // childAfter is not a child of parent, it never begins and the answer is null. A null class or
    // window name matches any.
    bool started = childAfter == nullptr;
    for (HWND child : parent->children) {
        if (!started) {
            started = child == childAfter;
            continue;
        }
        if (className != nullptr && std::wcscmp(WindowClassName(child->cls), className) != 0) {
            continue;
        }
        if (windowName != nullptr && child->text != windowName) {
            continue;
        }
        return child;
    }
    return nullptr;
}

BOOL SetWindowTextW(HWND hwnd, LPCWSTR text) {
    return static_cast<BOOL>(SendMessageW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)));
}

int GetWindowTextW(HWND hwnd, LPWSTR buffer, int size) {
    return static_cast<int>(SendMessageW(hwnd, WM_GETTEXT, static_cast<WPARAM>(size),
                                         reinterpret_cast<LPARAM>(buffer)));
}

std::wstring WindowText(HWND hwnd) {
    if (!IsWindow(hwnd)) {
        return std::wstring();
    }
    // Both the length and the text are asked by message, so a procedure that answers them itself
    // is respected. The extra character is room for the terminating zero, which the resize drops:
    // "Hello" needs 6 and ends as 5.
    std::wstring text(static_cast<size_t>(SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0)) + 1, L'\0');
    const int n = GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<size_t>(n));
    return text;
}

BOOL ShowWindow(HWND hwnd, int command) {
    if (!IsWindow(hwnd)) {
        return FALSE;
    }
    // The answer is the state before the call, not success: FALSE also for a live window that was
    // hidden. Any command but SW_HIDE shows the window.
    const BOOL wasVisible = (hwnd->style & WS_VISIBLE) != 0;
    hwnd->style = command == SW_HIDE ? hwnd->style & ~WS_VISIBLE : hwnd->style | WS_VISIBLE;
    Changed(hwnd, WindowChange::State);
    return wasVisible;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    if (!IsWindow(hwnd)) {
        return FALSE;
    }
    const BOOL wasDisabled = (hwnd->style & WS_DISABLED) != 0;
    hwnd->style = enable ? hwnd->style & ~WS_DISABLED : hwnd->style | WS_DISABLED;
    Changed(hwnd, WindowChange::State);
    return wasDisabled;
}

BOOL IsWindowVisible(HWND hwnd) {
    // A window counts as visible only if each window above it is visible too; IsWindowEnabled, by
    // contrast, looks at the window's own bit alone.
    for (HWND w = hwnd; w != nullptr; w = w->parent) {
        if (!IsWindow(w) || (w->style & WS_VISIBLE) == 0) {
            return FALSE;
        }
    }
    return TRUE;
}

BOOL IsWindowEnabled(HWND hwnd) { return IsWindow(hwnd) && (hwnd->style & WS_DISABLED) == 0; }

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    if (!IsWindow(hwnd)) {
        return FALSE;
    }
    // Stored as edges in the parent's coordinates: x 10 and width 50 give left 10 and right 60.
    hwnd->rect = {x, y, x + width, y + height};
    Changed(hwnd, WindowChange::Rect);
    if (repaint) {
        InvalidateRect(hwnd, nullptr, TRUE);
    }
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, LPRECT rect) {
    if (!IsWindow(hwnd) || rect == nullptr) {
        return FALSE;
    }
    *rect = {0, 0, hwnd->rect.right - hwnd->rect.left, hwnd->rect.bottom - hwnd->rect.top};
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, LPPOINT point) {
    if (!IsWindow(hwnd) || point == nullptr) {
        return FALSE;
    }
    // Each level adds its offset, the top-level window included: point 1,1 in a child at 10,20 of
    // a dialog at 100,200 becomes 111,221.
    for (HWND w = hwnd; w != nullptr; w = w->parent) {
        point->x += w->rect.left;
        point->y += w->rect.top;
    }
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT point) {
    if (!IsWindow(hwnd) || point == nullptr) {
        return FALSE;
    }
    POINT origin;
    ClientToScreen(hwnd, &origin);
    point->x -= origin.x;
    point->y -= origin.y;
    return TRUE;
}

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
    if (!IsWindow(hwnd) || rect == nullptr) {
        return FALSE;
    }
    POINT origin;
    ClientToScreen(hwnd, &origin);
    const LONG w = hwnd->rect.right - hwnd->rect.left;
    const LONG h = hwnd->rect.bottom - hwnd->rect.top;
    *rect = {origin.x, origin.y, origin.x + w, origin.y + h};
    return TRUE;
}

// The rectangle and the erase flag are ignored; observers are told that the window as a whole is
// invalid.
BOOL InvalidateRect(HWND hwnd, LPCRECT, BOOL) {
    if (!IsWindow(hwnd)) {
        return FALSE;
    }
    Changed(hwnd, WindowChange::Invalidated);
    return TRUE;
}

void InvalidateAllWindows() {
    // Works on a copy, because an observer may create or destroy windows and so change the set
    // during the loop; the test below skips those that are gone by their turn.
    const std::vector<HWND> windows(LiveWindows().begin(), LiveWindows().end());
    for (HWND hwnd : windows) {
        if (IsWindow(hwnd)) {
            Changed(hwnd, WindowChange::Invalidated);
        }
    }
}

HWND SetFocus(HWND hwnd) {
    HWND previous = IsWindow(g_focus) ? g_focus : nullptr;
    // A null or dead handle leaves the focus where it is.
    if (!IsWindow(hwnd)) {
        return previous;
    }
    // Both the global focus and the one its top-level window remembers are set before the messages
    // go out, so a handler that asks already sees the new state.
    g_focus = hwnd;
    TopLevelOf(hwnd)->focus = hwnd;
    // Focusing the window that has the focus already sends no messages, though observers are still
    // told.
    if (previous != hwnd) {
        if (previous != nullptr) {
            SendMessageW(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
        }
        SendMessageW(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    }
    Changed(hwnd, WindowChange::Focus);
    return previous;
}

HWND GetFocus() { return IsWindow(g_focus) ? g_focus : nullptr; }

HWND TopLevelOf(HWND hwnd) {
    // A handle that is null or dead comes back unchanged, so callers that read through the result
    // have to pass a live window.
    while (IsWindow(hwnd) && hwnd->parent != nullptr) {
        hwnd = hwnd->parent;
    }
    return hwnd;
}

BOOL EndDialog(HWND hwnd, INT_PTR result) {
    if (!IsWindow(hwnd)) {
        return FALSE;
    }
    // Only records the end and its result; the window itself stays until DestroyWindow is called.
    hwnd->modalEnded = true;
    hwnd->modalResult = result;
    return TRUE;
}
