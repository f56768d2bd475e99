// The button class: push buttons, check boxes, group boxes and owner-drawn buttons, told apart
// by their style's type (BS_TYPEMASK).
#pragma once

#include "Keys.h"
#include "WindowModel.h"

enum class ButtonType { Push, DefaultPush, CheckBox, GroupBox, OwnerDraw, Other };

// The type a button's style gives it (WindowClasses.h has ButtonTypeOf for any window).
ButtonType ButtonTypeOfStyle(DWORD style);

// For windows of the button class. BM_GETCHECK, BM_SETCHECK; BM_CLICK flips a check box and tells
// the parent BN_CLICKED.
LRESULT ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Every button but an owner-drawn one shows its text as a caption (with an access key).
bool IsCaptionButton(HWND hwnd);
// A click means something on every button but a group box, which only frames others.
bool IsClickableButton(HWND hwnd);
// Space clicks the button; Enter clicks a push button (the others leave Enter to the dialog).
bool ButtonKey(HWND hwnd, Key key);
