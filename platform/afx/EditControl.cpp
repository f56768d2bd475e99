/*
 * Gives edit windows their behaviour: EditKey turns keys into messages to the edit, and EditProc
 * carries them out on the window's text, anchor and caret. The anchor is the end of the selection
 * that stays and the caret the end that moves; when they are equal nothing is selected. Typing,
 * deleting and pasting all end in EM_REPLACESEL, which changes the text, then tells the observers
 * and last the parent. That message does not look at ES_READONLY, so the keys and clipboard
 * messages check it beforehand.
 */
#include "EditControl.h"

#include <algorithm>

#include "Clipboard.h"
#include "EditCaret.h"

namespace {

bool Has(HWND hwnd, DWORD bits) { return (hwnd->style & bits) == bits; }

// The caret may stand before the anchor, as after Shift+Left, so the ends are put in order here.
size_t SelectionStart(HWND hwnd) {
    return static_cast<size_t>(std::min(hwnd->anchor, hwnd->caret));
}
size_t SelectionEnd(HWND hwnd) { return static_cast<size_t>(std::max(hwnd->anchor, hwnd->caret)); }

void Select(HWND hwnd, size_t anchor, size_t caret) {
    SendMessageW(hwnd, EM_SETSEL, static_cast<WPARAM>(anchor), static_cast<LPARAM>(caret));
}

void Replace(HWND hwnd, const std::wstring& text) {
    SendMessageW(hwnd, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
}

// A single-line edit takes the text up to its first line break: "ab\r\ncd" gives "ab". Without a
// break the search gives npos and substr keeps everything.
std::wstring Typable(HWND hwnd, const std::wstring& text) {
    return Has(hwnd, ES_MULTILINE) ? text : text.substr(0, text.find_first_of(L"\r\n"));
}

}  // namespace

LRESULT EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const int length = static_cast<int>(hwnd->text.size());
    const bool readOnly = Has(hwnd, ES_READONLY);
    switch (message) {
        case WM_SETTEXT: {
            // The default handling goes first, so the parent hears of the change after it was
            // made.
            const LRESULT result = DefWindowProcW(hwnd, message, wParam, lParam);
            NotifyParent(hwnd, EN_CHANGE);
            return result;
        }
        case EM_SETREADONLY:
            hwnd->style = wParam != 0 ? hwnd->style | ES_READONLY : hwnd->style & ~ES_READONLY;
            NotifyObservers(hwnd, WindowChange::State);
            return TRUE;
        case EM_GETSEL: {
            const auto start = static_cast<DWORD>(SelectionStart(hwnd));
            const auto end = static_cast<DWORD>(SelectionEnd(hwnd));
            if (wParam != 0) {
                *reinterpret_cast<DWORD*>(wParam) = start;
            }
            if (lParam != 0) {
                *reinterpret_cast<DWORD*>(lParam) = end;
            }
            // The packed result has 16 bits for each end, so an offset of 70000 is given as 65535;
            // the pointers receive the full values.
            return MAKELPARAM(static_cast<WORD>(std::min<DWORD>(start, 0xFFFF)),
                              static_cast<WORD>(std::min<DWORD>(end, 0xFFFF)));
        }
        case EM_SETSEL: {
            // A negative or too large offset means the end of the text, so EM_SETSEL with 0 and -1
            // selects everything.
            const auto clamp = [length](intptr_t v) {
                return v < 0 || v > length ? length : static_cast<int>(v);
            };
            const auto start = static_cast<intptr_t>(wParam);
            // The caret is set before the anchor because a start of -1 drops the selection by
            // moving the anchor to the caret. Otherwise wParam becomes the anchor and lParam the
            // caret, in either order: 5 and 3 leave the caret at 3.
            hwnd->caret = start == -1 ? hwnd->caret : clamp(static_cast<intptr_t>(lParam));
            hwnd->anchor = start == -1 ? hwnd->caret : clamp(start);
            NotifyObservers(hwnd, WindowChange::State);
            return 0;
        }
        case EM_REPLACESEL: {
            // Copied first, so the replacement stays intact even if lParam points into the edit's
            // own text.
            const std::wstring typed = lParam != 0 ? reinterpret_cast<LPCWSTR>(lParam) : L"";
            // Clamped because replace throws when the start lies past the end of the text.
            const size_t start = std::min(SelectionStart(hwnd), hwnd->text.size());
            const size_t end = std::min(SelectionEnd(hwnd), hwnd->text.size());
            hwnd->text.replace(start, end - start, typed);
            // The caret lands after the new text with nothing selected: "abcdef" with 1 to 4
            // selected and "X" typed becomes "aXef" with the caret at 2.
            hwnd->anchor = hwnd->caret = static_cast<int>(start + typed.size());
            NotifyObservers(hwnd, WindowChange::Text);
            NotifyParent(hwnd, EN_CHANGE);
            return 0;
        }
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            // The selection shows only while the edit has the focus.
            if (hwnd->anchor != hwnd->caret) {
                NotifyObservers(hwnd, WindowChange::State);
            }
            return DefWindowProcW(hwnd, message, wParam, lParam);
        case WM_COPY:
            // With nothing selected the clipboard keeps its old text.
            if (SelectionStart(hwnd) < SelectionEnd(hwnd)) {
                Clipboard::Instance().SetText(hwnd->text.substr(
                    SelectionStart(hwnd), SelectionEnd(hwnd) - SelectionStart(hwnd)));
            }
            return 0;
        case WM_CUT:
            if (!readOnly) {
                // The copy must come first, since clearing removes the selected text.
                SendMessageW(hwnd, WM_COPY, 0, 0);
                SendMessageW(hwnd, WM_CLEAR, 0, 0);
            }
            return 0;
        case WM_CLEAR:
            if (!readOnly && SelectionStart(hwnd) < SelectionEnd(hwnd)) {
                Replace(hwnd, L"");
            }
            return 0;
        case WM_PASTE:
            if (!readOnly && !Clipboard::Instance().Text().empty()) {
                Replace(hwnd, Typable(hwnd, Clipboard::Instance().Text()));
            }
            return 0;
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

// Inserts whatever the edit's state, so a caller that passes on a user's typing has to check
// ES_READONLY first.
void TypeAtCaret(HWND hwnd, const std::wstring& text) { Replace(hwnd, Typable(hwnd, text)); }

// Returns true when the edit has used the key and false when it is left to the dialog. A read-only
// edit still uses up Space, Backspace and Delete without changing anything. The caret and anchor
// are copies from the start of the call, while `text` refers to the live text.
bool EditKey(HWND hwnd, Key key) {
    const std::wstring& text = hwnd->text;
    const auto caret = static_cast<size_t>(hwnd->caret);
    const auto anchor = static_cast<size_t>(hwnd->anchor);
    const bool multiLine = Has(hwnd, ES_MULTILINE);
    const bool readOnly = Has(hwnd, ES_READONLY);
    // Only the arrow, Backspace and Delete cases use this, so the 1 it gives other keys has no
    // effect.
    const int direction =
        key == Key::Left || key == Key::ShiftLeft || key == Key::CtrlLeft || key == Key::Backspace
            ? -1
            : 1;
    switch (key) {
        case Key::Enter:
        case Key::CtrlEnter:
            // Plain Enter makes a line break only with ES_WANTRETURN, while Ctrl+Enter makes one
            // in any multi-line edit.
            if (!multiLine || (key == Key::Enter && !Has(hwnd, ES_WANTRETURN))) {
                return false;  // the dialog's default button
            }
            if (!readOnly) {
                Replace(hwnd, L"\r\n");
            }
            return true;
        case Key::Space:
            if (!readOnly) {
                Replace(hwnd, L" ");
            }
            return true;
        case Key::Up:
        case Key::Down:
        case Key::Home:
        case Key::End: {
            const size_t to = CaretAfterKey(text, caret, multiLine, key);
            Select(hwnd, to, to);
            return true;
        }
        case Key::Left:
        case Key::Right: {
            // With a selection an arrow only collapses it: with 2 to 5 selected, Left goes to 2
            // and Right to 5.
            const size_t to = anchor != caret
                                  ? (direction < 0 ? SelectionStart(hwnd) : SelectionEnd(hwnd))
                                  : CaretStep(text, caret, direction);
            Select(hwnd, to, to);
            return true;
        }
        case Key::ShiftLeft:
        case Key::ShiftRight:
            // The old anchor is passed on, so the selection grows or shrinks at the caret.
            Select(hwnd, anchor, CaretStep(text, caret, direction));
            return true;
        case Key::ShiftHome:
        case Key::ShiftEnd:
            Select(hwnd, anchor, CaretAfterKey(text, caret, multiLine, key));
            return true;
        case Key::CtrlLeft:
        case Key::CtrlRight: {
            const size_t to = WordStep(text, caret, direction);
            Select(hwnd, to, to);
            return true;
        }
        case Key::Backspace:
        case Key::Delete:
            if (readOnly) {
                return true;
            }
            if (anchor == caret) {
                // With nothing selected, the step to delete is spanned by the anchor and cleared
                // like a selection. In "a\r\nb" with the caret at 3, Backspace gets 1 here, and
                // the whole break goes, leaving "ab".
                const size_t other = CaretStep(text, caret, direction);
                // At the end of the text in that direction there is nothing to delete, so no
                // change is announced.
                if (other == caret) {
                    return true;
                }
                // The character goes as one change: an observer (a screen reader) hears it
                // removed, not first selected.
                hwnd->anchor = static_cast<int>(other);
            }
            SendMessageW(hwnd, WM_CLEAR, 0, 0);
            return true;
        case Key::CtrlA:
            Select(hwnd, 0, text.size());
            return true;
        case Key::CtrlC:
            SendMessageW(hwnd, WM_COPY, 0, 0);
            return true;
        case Key::CtrlX:
            SendMessageW(hwnd, WM_CUT, 0, 0);
            return true;
        case Key::CtrlV:
            SendMessageW(hwnd, WM_PASTE, 0, 0);
            return true;
        case Key::Tab:
        case Key::ShiftTab:
        case Key::Escape:
        case Key::AltDown:
        case Key::CtrlTab:
        case Key::CtrlShiftTab:
        case Key::CtrlPageDown:
        case Key::CtrlPageUp:
        case Key::F2:
            return false;
    }
    return false;
}
