/*
 * Window procedures for tab controls, date pickers, dialogs and message boxes. Each answers its
 * own messages from the fields of the window record and leaves the rest to DefWindowProcW,
 * MessageBoxProc by way of DialogProc. Observers are notified after a field is set, so they read
 * the new value.
 */
#include "SimpleControls.h"

#include <algorithm>
#include <cwchar>

LRESULT TabProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const int index = static_cast<int>(wParam);
    const bool valid = index >= 0 && index < static_cast<int>(hwnd->items.size());
    switch (message) {
        case TCM_GETITEMCOUNT:
            return static_cast<LRESULT>(hwnd->items.size());
        case TCM_GETCURSEL:
            return hwnd->curSel;
        case TCM_SETCURSEL: {
            // An index out of range keeps the selection and notifies nobody.
            if (!valid) {
                return -1;
            }
            const int previous = hwnd->curSel;
            hwnd->curSel = index;
            // Only observers hear of it; the parent gets no message, so SetActivePage can select
            // the tab without starting another page change.
            NotifyObservers(hwnd, WindowChange::State);
            return previous;
        }
        case TCM_SETITEMW: {
            const auto* item = reinterpret_cast<const TCITEMW*>(lParam);
            if (!valid || item == nullptr) {
                return FALSE;
            }
            if ((item->mask & TCIF_TEXT) != 0 && item->pszText != nullptr) {
                hwnd->items[static_cast<size_t>(index)] = item->pszText;
                NotifyObservers(hwnd, WindowChange::Items);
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
                // cchTextMax includes the terminator: with 4, "General" is cut to "Gen".
                const size_t n = std::min(text.size(), static_cast<size_t>(item->cchTextMax - 1));
                std::wmemcpy(item->pszText, text.data(), n);
                item->pszText[n] = 0;
            }
            return TRUE;
        }
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

LRESULT DateTimeProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // A null lParam skips both branches and ends in DefWindowProcW.
    if (message == DTM_SETSYSTEMTIME && lParam != 0) {
        hwnd->time = *reinterpret_cast<const SYSTEMTIME*>(lParam);
        NotifyObservers(hwnd, WindowChange::State);
        return TRUE;
    }
    if (message == DTM_GETSYSTEMTIME && lParam != 0) {
        *reinterpret_cast<SYSTEMTIME*>(lParam) = hwnd->time;
        return GDT_VALID;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != DM_GETDEFID) {
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    // An id set on the window wins over the buttons' styles.
    if (hwnd->defaultId != 0) {
        return MAKELPARAM(static_cast<WORD>(hwnd->defaultId), 0x534B);
    }
    // Otherwise the first direct child that reports itself as the default button supplies the id,
    // in the low word of the result.
    for (HWND child : hwnd->children) {
        if ((SendMessageW(child, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) != 0) {
            return MAKELPARAM(static_cast<WORD>(child->id), 0x534B);
        }
    }
    // With no default button the answer is IDOK, whether or not the dialog has such a button.
    return MAKELPARAM(IDOK, 0x534B);
}

LRESULT MessageBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) {
        // Any command closes the box, and its id becomes the result: a button with IDCANCEL ends
        // it with IDCANCEL.
        EndDialog(hwnd, LOWORD(wParam));
        return 0;
    }
    return DialogProc(hwnd, message, wParam, lParam);
}
