#include "WindowModel.h"

#include <algorithm>
#include <cwctype>
#include <unordered_set>

#include "Wnd.h"
#include "platform/win32/DriveNamespace.h"

namespace {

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
    for (WindowObserver* o : Observers()) {
        o->OnWindowChanged(hwnd, change);
    }
}

void Notify(HWND hwnd, WORD code) {
    if (hwnd->parent != nullptr) {
        SendMessageW(hwnd->parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(hwnd->id), code),
                     reinterpret_cast<LPARAM>(hwnd));
    }
}

LRESULT CopyText(const std::wstring& text, LPARAM lParam) {
    auto* out = reinterpret_cast<wchar_t*>(lParam);
    if (out != nullptr) {
        std::wcscpy(out, text.c_str());
    }
    return static_cast<LRESULT>(text.size());
}

// The list behaviour shared by list boxes and the list of a combo box.
LRESULT ListProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto& items = hwnd->items;
    const int count = static_cast<int>(items.size());
    const int index = static_cast<int>(static_cast<intptr_t>(wParam));
    const bool combo = hwnd->cls == WindowClass::ComboBox;
    switch (message) {
        case LB_ADDSTRING:
        case CB_ADDSTRING:
            items.emplace_back(reinterpret_cast<LPCWSTR>(lParam));
            Changed(hwnd, WindowChange::Items);
            return count;
        case LB_DELETESTRING:
        case CB_DELETESTRING:
            if (index < 0 || index >= count) {
                return LB_ERR;
            }
            items.erase(items.begin() + index);
            if (hwnd->curSel == index) {
                hwnd->curSel = -1;
            } else if (hwnd->curSel > index) {
                --hwnd->curSel;
            }
            Changed(hwnd, WindowChange::Items);
            return count - 1;
        case LB_RESETCONTENT:
        case CB_RESETCONTENT:
            items.clear();
            hwnd->curSel = -1;
            Changed(hwnd, WindowChange::Items);
            return 0;
        case LB_GETCOUNT:
        case CB_GETCOUNT:
            return count;
        case LB_GETCURSEL:
        case CB_GETCURSEL:
            return hwnd->curSel;
        case LB_SETCURSEL:
        case CB_SETCURSEL:
            if (index < -1 || index >= count) {
                hwnd->curSel = -1;
                Changed(hwnd, WindowChange::Items);
                return index == -1 && !combo ? 0 : LB_ERR;
            }
            hwnd->curSel = index;
            if (combo) {
                hwnd->text = index >= 0 ? items[static_cast<size_t>(index)] : L"";
            }
            Changed(hwnd, WindowChange::Items);
            return index == -1 && combo ? CB_ERR : index;
        case LB_GETTEXT:
        case CB_GETLBTEXT:
            if (index < 0 || index >= count) {
                return LB_ERR;
            }
            return CopyText(items[static_cast<size_t>(index)], lParam);
        case LB_GETTEXTLEN:
        case CB_GETLBTEXTLEN:
            if (index < 0 || index >= count) {
                return LB_ERR;
            }
            return static_cast<LRESULT>(items[static_cast<size_t>(index)].size());
        case LB_FINDSTRINGEXACT: {
            // Searches the whole list, starting after wParam and wrapping round, without regard
            // to case.
            const auto* wanted = reinterpret_cast<LPCWSTR>(lParam);
            if (wanted == nullptr || count == 0) {
                return LB_ERR;
            }
            const int start = index >= 0 && index < count ? index + 1 : 0;
            for (int k = 0; k < count; ++k) {
                const int i = (start + k) % count;
                if (win32::EqualsNoCase(items[static_cast<size_t>(i)], wanted)) {
                    return i;
                }
            }
            return LB_ERR;
        }
        default:
            return 0;
    }
}

// The selection and caret of an edit: EM_SETSEL clamps to the text (-1 as the start keeps the
// caret and drops the selection, -1 as the end means the end of the text), EM_REPLACESEL types
// over the selection and puts the caret after what it typed.
LRESULT EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const int length = static_cast<int>(hwnd->text.size());
    switch (message) {
        case EM_SETREADONLY:
            hwnd->style = wParam != 0 ? hwnd->style | ES_READONLY : hwnd->style & ~ES_READONLY;
            Changed(hwnd, WindowChange::State);
            return TRUE;
        case EM_GETSEL:
            if (wParam != 0) {
                *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(hwnd->selStart);
            }
            if (lParam != 0) {
                *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(hwnd->selEnd);
            }
            return MAKELPARAM(static_cast<WORD>(std::min(hwnd->selStart, 0xFFFF)),
                              static_cast<WORD>(std::min(hwnd->selEnd, 0xFFFF)));
        case EM_SETSEL: {
            const auto clamp = [length](intptr_t v) {
                return v < 0 || v > length ? length : static_cast<int>(v);
            };
            const auto start = static_cast<intptr_t>(wParam);
            const auto end = static_cast<intptr_t>(lParam);
            if (start == -1) {
                hwnd->selStart = hwnd->selEnd;
            } else {
                hwnd->selStart = std::min(clamp(start), clamp(end));
                hwnd->selEnd = std::max(clamp(start), clamp(end));
            }
            Changed(hwnd, WindowChange::State);
            return 0;
        }
        case EM_REPLACESEL: {
            const std::wstring typed = lParam != 0 ? reinterpret_cast<LPCWSTR>(lParam) : L"";
            const int start = std::min(hwnd->selStart, length);
            const int end = std::min(hwnd->selEnd, length);
            hwnd->text.replace(static_cast<size_t>(start), static_cast<size_t>(end - start), typed);
            hwnd->selStart = hwnd->selEnd = start + static_cast<int>(typed.size());
            Changed(hwnd, WindowChange::Text);
            Notify(hwnd, EN_CHANGE);
            return 0;
        }
        default:
            return 0;
    }
}

LRESULT TabProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const int index = static_cast<int>(wParam);
    const bool valid = index >= 0 && index < static_cast<int>(hwnd->items.size());
    switch (message) {
        case TCM_GETITEMCOUNT:
            return static_cast<LRESULT>(hwnd->items.size());
        case TCM_GETCURSEL:
            return hwnd->curSel;
        case TCM_SETCURSEL: {
            if (!valid) {
                return -1;
            }
            const int previous = hwnd->curSel;
            hwnd->curSel = index;
            Changed(hwnd, WindowChange::State);
            return previous;
        }
        case TCM_SETITEMW: {
            const auto* item = reinterpret_cast<const TCITEMW*>(lParam);
            if (!valid || item == nullptr) {
                return FALSE;
            }
            if ((item->mask & TCIF_TEXT) != 0 && item->pszText != nullptr) {
                hwnd->items[static_cast<size_t>(index)] = item->pszText;
                Changed(hwnd, WindowChange::Items);
            }
            return TRUE;
        }
        case TCM_GETITEMW: {
            auto* item = reinterpret_cast<TCITEMW*>(lParam);
            if (!valid || item == nullptr) {
                return FALSE;
            }
            if ((item->mask & TCIF_TEXT) != 0 && item->pszText != nullptr && item->cchTextMax > 0) {
                const std::wstring& text = hwnd->items[static_cast<size_t>(index)];
                const size_t n = std::min(text.size(), static_cast<size_t>(item->cchTextMax - 1));
                std::wmemcpy(item->pszText, text.data(), n);
                item->pszText[n] = 0;
            }
            return TRUE;
        }
        default:
            return 0;
    }
}

}  // namespace

const wchar_t* WindowClassName(WindowClass cls) {
    switch (cls) {
        case WindowClass::Frame:
            return L"Frame";
        case WindowClass::Dialog:
        case WindowClass::PropertySheet:
        case WindowClass::MessageBox:
            return L"#32770";
        case WindowClass::Button:
            return L"Button";
        case WindowClass::Edit:
            return L"Edit";
        case WindowClass::Static:
            return L"Static";
        case WindowClass::ListBox:
            return L"ListBox";
        case WindowClass::ComboBox:
            return L"ComboBox";
        case WindowClass::DateTimePicker:
            return L"SysDateTimePick32";
        case WindowClass::TabControl:
            return L"SysTabControl32";
    }
    return L"";
}

void AddWindowObserver(WindowObserver* observer) { Observers().push_back(observer); }

void RemoveWindowObserver(WindowObserver* observer) {
    auto& list = Observers();
    list.erase(std::remove(list.begin(), list.end(), observer), list.end());
}

HWND CreateWindowRecord(WindowClass cls, HWND parent, int id, const std::wstring& text,
                        DWORD style, const RECT& rect) {
    auto* hwnd = new HWND__;
    hwnd->cls = cls;
    hwnd->id = id;
    hwnd->text = text;
    hwnd->style = style;
    hwnd->rect = rect;
    hwnd->parent = IsWindow(parent) ? parent : nullptr;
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
    SendMessageW(hwnd, WM_DESTROY, 0, 0);
    // Children may have been destroyed by the handler; take a copy of what is left.
    const std::vector<HWND> children = hwnd->children;
    for (HWND child : children) {
        DestroyWindow(child);
    }
    if (hwnd->parent != nullptr && IsWindow(hwnd->parent)) {
        auto& siblings = hwnd->parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), hwnd), siblings.end());
        if (TopLevelOf(hwnd->parent)->focus == hwnd) {
            TopLevelOf(hwnd->parent)->focus = nullptr;
        }
    }
    if (g_focus == hwnd) {
        g_focus = nullptr;
    }
    Changed(hwnd, WindowChange::Destroyed);
    if (hwnd->wnd != nullptr) {
        hwnd->wnd->m_hWnd = nullptr;
    }
    if (hwnd->temp) {
        hwnd->temp->m_hWnd = nullptr;
    }
    LiveWindows().erase(hwnd);
    delete hwnd;
    return TRUE;
}

LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!IsWindow(hwnd)) {
        return 0;
    }
    if (hwnd->wnd != nullptr) {
        return AfxCallWndProc(hwnd->wnd, message, wParam, lParam);
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT DefWindowProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!IsWindow(hwnd)) {
        return 0;
    }
    switch (message) {
        case WM_SETTEXT:
            hwnd->text = lParam != 0 ? reinterpret_cast<LPCWSTR>(lParam) : L"";
            hwnd->selStart = hwnd->selEnd = 0;  // a new text puts the caret at its start
            Changed(hwnd, WindowChange::Text);
            if (hwnd->cls == WindowClass::Edit) {
                Notify(hwnd, EN_CHANGE);
            }
            return TRUE;
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(hwnd->text.size());
        case WM_GETTEXT: {
            auto* out = reinterpret_cast<wchar_t*>(lParam);
            const auto size = static_cast<size_t>(wParam);
            if (out == nullptr || size == 0) {
                return 0;
            }
            const size_t n = std::min(hwnd->text.size(), size - 1);
            std::wmemcpy(out, hwnd->text.data(), n);
            out[n] = 0;
            return static_cast<LRESULT>(n);
        }
        default:
            break;
    }
    switch (hwnd->cls) {
        case WindowClass::Button:
            switch (message) {
                case BM_GETCHECK:
                    return hwnd->check;
                case BM_SETCHECK:
                    hwnd->check = static_cast<int>(wParam);
                    Changed(hwnd, WindowChange::State);
                    return 0;
                case BM_CLICK:
                    if ((hwnd->style & BS_TYPEMASK) == BS_AUTOCHECKBOX) {
                        hwnd->check = hwnd->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
                        Changed(hwnd, WindowChange::State);
                    }
                    Notify(hwnd, BN_CLICKED);
                    return 0;
                default:
                    return 0;
            }
        case WindowClass::Edit:
            return EditProc(hwnd, message, wParam, lParam);
        case WindowClass::ListBox:
        case WindowClass::ComboBox:
            return ListProc(hwnd, message, wParam, lParam);
        case WindowClass::TabControl:
            return TabProc(hwnd, message, wParam, lParam);
        case WindowClass::DateTimePicker:
            if (message == DTM_SETSYSTEMTIME && lParam != 0) {
                hwnd->time = *reinterpret_cast<const SYSTEMTIME*>(lParam);
                Changed(hwnd, WindowChange::State);
                return TRUE;
            }
            if (message == DTM_GETSYSTEMTIME && lParam != 0) {
                *reinterpret_cast<SYSTEMTIME*>(lParam) = hwnd->time;
                return GDT_VALID;
            }
            return 0;
        case WindowClass::Dialog:
        case WindowClass::PropertySheet:
        case WindowClass::MessageBox:
            // A message box has no framework object: any of its buttons ends it.
            if (hwnd->cls == WindowClass::MessageBox && message == WM_COMMAND) {
                EndDialog(hwnd, LOWORD(wParam));
                return 0;
            }
            if (message == DM_GETDEFID) {
                for (HWND child : hwnd->children) {
                    if (child->cls == WindowClass::Button &&
                        (child->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
                        return MAKELPARAM(static_cast<WORD>(child->id), 0x534B);
                    }
                }
                return MAKELPARAM(IDOK, 0x534B);
            }
            return 0;
        case WindowClass::Frame:
        case WindowClass::Static:
            return 0;
    }
    return 0;
}

HWND GetDlgItem(HWND parent, int id) {
    if (!IsWindow(parent)) {
        return nullptr;
    }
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
    std::wstring text(static_cast<size_t>(SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0)) + 1, L'\0');
    const int n = GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<size_t>(n));
    return text;
}

BOOL ShowWindow(HWND hwnd, int command) {
    if (!IsWindow(hwnd)) {
        return FALSE;
    }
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

BOOL InvalidateRect(HWND hwnd, LPCRECT, BOOL) {
    if (!IsWindow(hwnd)) {
        return FALSE;
    }
    Changed(hwnd, WindowChange::Invalidated);
    return TRUE;
}

HWND SetFocus(HWND hwnd) {
    HWND previous = g_focus;
    if (IsWindow(hwnd)) {
        g_focus = hwnd;
        TopLevelOf(hwnd)->focus = hwnd;
        Changed(hwnd, WindowChange::Focus);
    }
    return previous;
}

HWND GetFocus() { return IsWindow(g_focus) ? g_focus : nullptr; }

HWND TopLevelOf(HWND hwnd) {
    while (IsWindow(hwnd) && hwnd->parent != nullptr) {
        hwnd = hwnd->parent;
    }
    return hwnd;
}

BOOL EndDialog(HWND hwnd, INT_PTR result) {
    if (!IsWindow(hwnd)) {
        return FALSE;
    }
    hwnd->modalEnded = true;
    hwnd->modalResult = result;
    return TRUE;
}
