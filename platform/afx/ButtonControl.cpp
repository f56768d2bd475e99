/*
 * Gives button windows their behaviour: it answers their messages, turns keys into clicks and lets
 * the look of the default button follow the focus. The type bits of a window's style decide which
 * button does what. ButtonKey sends BM_CLICK, and ButtonProc then updates a check box and tells
 * the parent. Focus messages pass through FocusMovesTheDefault to ShowAsDefault, which rewrites
 * the type bits of the push buttons, so the dialog's own default is noted apart from them in the
 * top-level window's defaultId.
 */
#include "ButtonControl.h"

namespace {

bool IsPushButton(HWND hwnd) {
    const ButtonType type = ButtonTypeOfStyle(hwnd->style);
    return type == ButtonType::Push || type == ButtonType::DefaultPush;
}

bool IsPushButtonCode(LRESULT code) { return (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0; }

// Walks the whole tree below `window`, each child before its own children. It asks by
// WM_GETDLGCODE instead of reading the style, because the same low style bits mean other things in
// other window classes. `visit` may restyle a window but must not add or remove children while the
// loop runs over them.
void ForEachPushButton(HWND window, const auto& visit) {
    for (HWND child : window->children) {
        if (IsPushButtonCode(SendMessageW(child, WM_GETDLGCODE, 0, 0))) {
            visit(child);
        }
        ForEachPushButton(child, visit);
    }
}

// Draws `button` (a push button of the top-level window, or null) as the default and every
// other push button of the window as a plain one, after the window has noted its own default.
void ShowAsDefault(HWND top, HWND button) {
    // Must come before the loop below, which changes the styles. Zero means not noted yet; LOWORD
    // drops the flag that DM_GETDEFID carries in its high word.
    if (top->defaultId == 0) {
        top->defaultId = LOWORD(static_cast<uintptr_t>(SendMessageW(top, DM_GETDEFID, 0, 0)));
    }
    ForEachPushButton(top, [&](HWND push) {
        // With a null `button` no window matches, so all push buttons become plain.
        const DWORD type = push == button ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
        // Only a button whose look changes is announced, so moving the default from one button to
        // another touches just those two.
        if ((push->style & BS_TYPEMASK) != type) {
            push->style = (push->style & ~BS_TYPEMASK) | type;
            NotifyObservers(push, WindowChange::State);
        }
    });
}

// As the dialog manager does: a focused push button is the one Enter presses, so it is drawn as
// the default; when the focus leaves the push buttons, the dialog's own default is again.
void FocusMovesTheDefault(HWND hwnd, UINT message, WPARAM wParam) {
    if (!IsPushButton(hwnd)) {
        return;
    }
    HWND top = TopLevelOf(hwnd);
    if (message == WM_SETFOCUS) {
        ShowAsDefault(top, hwnd);
        return;
    }
    // WM_KILLFOCUS carries the window that gains the focus, which can be null, so IsWindow is
    // asked before anything else uses it.
    HWND to = reinterpret_cast<HWND>(wParam);
    if (IsWindow(to) && TopLevelOf(to) == top &&
        IsPushButtonCode(SendMessageW(to, WM_GETDLGCODE, 0, 0))) {
        return;  // the button taking the focus takes the default too
    }
    const int id = LOWORD(static_cast<uintptr_t>(SendMessageW(top, DM_GETDEFID, 0, 0)));
    ShowAsDefault(top, GetDlgItem(top, id));
}

}  // namespace

ButtonType ButtonTypeOfStyle(DWORD style) {
    switch (style & BS_TYPEMASK) {
        case BS_PUSHBUTTON:
            return ButtonType::Push;
        case BS_DEFPUSHBUTTON:
            return ButtonType::DefaultPush;
        case BS_AUTOCHECKBOX:
            return ButtonType::CheckBox;
        case BS_GROUPBOX:
            return ButtonType::GroupBox;
        case BS_OWNERDRAW:
            return ButtonType::OwnerDraw;
        default:
            return ButtonType::Other;
    }
}

bool IsCaptionButton(HWND hwnd) { return ButtonTypeOfStyle(hwnd->style) != ButtonType::OwnerDraw; }

bool IsClickableButton(HWND hwnd) { return ButtonTypeOfStyle(hwnd->style) != ButtonType::GroupBox; }

LRESULT ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_GETDLGCODE:
            switch (ButtonTypeOfStyle(hwnd->style)) {
                // These two answers carry the bits that IsPushButtonCode tests. The other types
                // answer DLGC_BUTTON alone, so the default never moves to them.
                case ButtonType::DefaultPush:
                    return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
                case ButtonType::Push:
                    return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
                case ButtonType::CheckBox:
                case ButtonType::GroupBox:
                case ButtonType::OwnerDraw:
                case ButtonType::Other:
                    return DLGC_BUTTON;
            }
            return DLGC_BUTTON;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            FocusMovesTheDefault(hwnd, message, wParam);
            return 0;
        case BM_GETCHECK:
            return hwnd->check;
        case BM_SETCHECK:
            // Setting the check from code tells the observers but not the parent, unlike a click.
            hwnd->check = static_cast<int>(wParam);
            NotifyObservers(hwnd, WindowChange::State);
            return 0;
        case BM_CLICK:
            if (ButtonTypeOfStyle(hwnd->style) == ButtonType::CheckBox) {
                // Any state other than BST_CHECKED becomes checked. The flip comes before
                // BN_CLICKED, so a parent that asks BM_GETCHECK in its handler reads the new
                // state.
                hwnd->check = hwnd->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
                NotifyObservers(hwnd, WindowChange::State);
            }
            NotifyParent(hwnd, BN_CLICKED);
            return 0;
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

bool ButtonKey(HWND hwnd, Key key) {
    // The result says whether the key was used: Enter on a check box gives false and clicks
    // nothing.
    const bool click = (key == Key::Space && IsClickableButton(hwnd)) ||
                       ((key == Key::Enter || key == Key::CtrlEnter) && IsPushButton(hwnd));
    if (click) {
        SendMessageW(hwnd, BM_CLICK, 0, 0);
    }
    return click;
}
