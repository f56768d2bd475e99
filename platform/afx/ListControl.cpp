/*
 * Answers the messages of list boxes and combo boxes from the window's own fields: items, curSel,
 * text and dropped. Both window procedures end in ListProc, the combo box handling its drop-down
 * messages first. Keys take another path: ListKey and ComboKey let MoveInList work out the next
 * index, and it calls back SelectListItem or SelectComboItem, which send the select message and
 * then notify the parent. A select message sent directly therefore changes the selection without a
 * notification to the parent.
 */
#include "ListControl.h"

#include <algorithm>
#include <cstring>

#include "platform/win32/DriveNamespace.h"

namespace {

// Returns the length without the terminator, also when the target is null. The copy is not
// bounded, so the target must hold length + 1 characters; callers ask for the length first.
LRESULT CopyText(const std::wstring& text, LPARAM lParam) {
    auto* out = reinterpret_cast<wchar_t*>(lParam);
    if (out != nullptr) {
        std::wcscpy(out, text.c_str());
    }
    return static_cast<LRESULT>(text.size());
}

// The list behaviour shared by list boxes and the list of a combo box.
LRESULT ListProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool combo) {
    auto& items = hwnd->items;
    const int count = static_cast<int>(items.size());
    // Going through the signed intptr_t brings a -1 that was passed as a WPARAM back as -1.
    const int index = static_cast<int>(static_cast<intptr_t>(wParam));
    switch (message) {
        case LB_ADDSTRING:
        case CB_ADDSTRING:
            items.emplace_back(reinterpret_cast<LPCWSTR>(lParam));
            NotifyObservers(hwnd, WindowChange::Items);
            // The count was read before the item was added, so it is the new item's index: the
            // third item returns 2.
            return count;
        case LB_DELETESTRING:
        case CB_DELETESTRING:
            if (index < 0 || index >= count) {
                return LB_ERR;
            }
            items.erase(items.begin() + index);
            // The selection stays on the same item, not the same index: with item 3 selected,
            // deleting item 1 makes it 2. Deleting the selected item leaves none selected.
            if (hwnd->curSel == index) {
                hwnd->curSel = -1;
            } else if (hwnd->curSel > index) {
                --hwnd->curSel;
            }
            NotifyObservers(hwnd, WindowChange::Items);
            return count - 1;
        case LB_RESETCONTENT:
        case CB_RESETCONTENT:
            items.clear();
            hwnd->curSel = -1;
            NotifyObservers(hwnd, WindowChange::Items);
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
                NotifyObservers(hwnd, WindowChange::Items);
                return index == -1 && !combo ? 0 : LB_ERR;
            }
            hwnd->curSel = index;
            // A combo box shows its selected item as its text, so both change before the observers
            // hear of it; -1 empties the text.
            if (combo) {
                hwnd->text = index >= 0 ? items[static_cast<size_t>(index)] : L"";
            }
            NotifyObservers(hwnd, WindowChange::Items);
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
            // An index of -1 or out of range starts at the top. With three items and index 1 the
            // order is 2, 0, 1, so the given item is compared last and can still be found.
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
            return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

// The select message alone does not reach the parent. The notification follows it, so a handler
// that asks for the selection gets the new one.
void Choose(HWND control, int index, UINT setMessage, WORD notification) {
    SendMessageW(control, setMessage, static_cast<WPARAM>(index), 0);
    NotifyParent(control, notification);
}

// The result says whether the key belongs to the list, not whether the selection moved: Up on the
// first item, or any of the four keys on an empty list, is still taken.
bool MoveInList(HWND control, Key key, void (*select)(HWND, int)) {
    if (key != Key::Up && key != Key::Down && key != Key::Home && key != Key::End) {
        return false;
    }
    const int count = static_cast<int>(control->items.size());
    const int current = control->curSel;
    if (count == 0) {
        return true;
    }
    int next = 0;
    if (key == Key::Up) {
        // Without a selection (-1) both Up and Down go to the first item.
        next = current <= 0 ? 0 : current - 1;
    } else if (key == Key::Down) {
        // In a list of three, Down on item 2 gives min(3, 2) = 2, so the selection stops at the
        // end.
        next = current < 0 ? 0 : std::min(current + 1, count - 1);
    } else if (key == Key::End) {
        next = count - 1;
    }
    // A key that changes nothing must not notify the parent of a selection change.
    if (next != current) {
        select(control, next);
    }
    return true;
}

}  // namespace

LRESULT ListBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return ListProc(hwnd, message, wParam, lParam, false);
}

LRESULT ComboBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case CB_SHOWDROPDOWN:
            // Observers are told only of a real change, so closing a list that is already closed
            // is silent.
            if (hwnd->dropped != (wParam != 0)) {
                hwnd->dropped = wParam != 0;
                NotifyObservers(hwnd, WindowChange::State);
            }
            return TRUE;
        case CB_GETDROPPEDSTATE:
            return hwnd->dropped ? TRUE : FALSE;
        default:
            return ListProc(hwnd, message, wParam, lParam, true);
    }
}

void SelectListItem(HWND list, int index) { Choose(list, index, LB_SETCURSEL, LBN_SELCHANGE); }

void SelectComboItem(HWND combo, int index) {
    // The list closes before the selection changes, so the parent's handler finds it closed.
    SendMessageW(combo, CB_SHOWDROPDOWN, FALSE, 0);
    Choose(combo, index, CB_SETCURSEL, CBN_SELCHANGE);
}

bool ListKey(HWND list, Key key) { return MoveInList(list, key, SelectListItem); }

bool ComboKey(HWND combo, Key key) {
    if (key == Key::AltDown) {
        SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
        return true;
    }
    // An open list takes Escape and Enter: it closes, and the dialog stays.
    if (combo->dropped && (key == Key::Escape || key == Key::Enter)) {
        SendMessageW(combo, CB_SHOWDROPDOWN, FALSE, 0);
        return true;
    }
    // With the list closed, Enter and Escape come here and return false, which leaves them to the
    // caller.
    return MoveInList(combo, key, SelectComboItem);
}
