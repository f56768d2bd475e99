// The procedures of the classes that have no keys of their own: the tab control, the date-time
// picker, dialogs (a property sheet and its pages are dialogs) and the message box.
#pragma once

#include "WindowModel.h"

// TCM_GETITEMCOUNT, TCM_GETCURSEL, TCM_SETCURSEL, TCM_GETITEMW, TCM_SETITEMW over the items.
LRESULT TabProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// DTM_GETSYSTEMTIME, DTM_SETSYSTEMTIME.
LRESULT DateTimeProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// DM_GETDEFID: the dialog's default button: the child that called itself the default push
// button before the focus first moved the default (ButtonControl.h), else IDOK.
LRESULT DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// A message box has no framework object: any of its buttons ends it with the button's id.
LRESULT MessageBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
