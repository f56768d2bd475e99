#include "ButtonControl.h"

namespace {

bool IsPushButton(HWND hwnd) {
    const ButtonType type = ButtonTypeOfStyle(hwnd->style);
    return type == ButtonType::Push || type == ButtonType::DefaultPush;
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

bool IsClickableButton(HWND hwnd) { return ButtonTypeOfStyle(hwnd->style) != ButtonType::GroupBox; }

LRESULT ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_GETDLGCODE:
            switch (ButtonTypeOfStyle(hwnd->style)) {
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
        case BM_GETCHECK:
            return hwnd->check;
        case BM_SETCHECK:
            hwnd->check = static_cast<int>(wParam);
            NotifyObservers(hwnd, WindowChange::State);
            return 0;
        case BM_CLICK:
            if (ButtonTypeOfStyle(hwnd->style) == ButtonType::CheckBox) {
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
    const bool click = (key == Key::Space && IsClickableButton(hwnd)) ||
                       ((key == Key::Enter || key == Key::CtrlEnter) && IsPushButton(hwnd));
    if (click) {
        SendMessageW(hwnd, BM_CLICK, 0, 0);
    }
    return click;
}
