// The keys of a property sheet (Keys.h): its pages by Ctrl+Tab and Ctrl+PageDown and back,
// wherever its focus is, and by the arrows, Home and End on its tabs. A page changes as
// PSM_SETCURSEL changes it, so the sheet hears a key exactly as a click on a tab.
#pragma once

#include "Keys.h"
#include "WindowModel.h"

// The sheet's own keys, asked before its focused control's; true when it took the key.
bool SheetKey(HWND sheet, Key key);
// The keys of a sheet's tab control while it has the focus; true when it took the key.
bool TabsKey(HWND tabs, Key key);
