// The list box and combo box classes: items, the selected item, and a person's keys on them.
#pragma once

#include "Keys.h"
#include "WindowModel.h"

// LB_ and CB_ item messages; a combo box's text is its selected item. CB_SHOWDROPDOWN opens or
// closes a combo box's list, CB_GETDROPPEDSTATE answers whether it is open.
LRESULT ListBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ComboBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Selects item `index` (-1: none) as a person does: the parent hears LBN_SELCHANGE
// (CBN_SELCHANGE; a combo box's open list closes).
void SelectListItem(HWND list, int index);
void SelectComboItem(HWND combo, int index);
// Up, Down, Home, End move the selection; a combo box also opens its list on AltDown, and its
// open list closes on Escape and Enter (which the dialog then does not hear).
bool ListKey(HWND list, Key key);
bool ComboKey(HWND combo, Key key);
