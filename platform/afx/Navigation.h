// How a person moves through a window with the keyboard: the controls in tab order, and the
// letter a caption underlines ("&" before it; "&&" is a plain "&").
#pragma once

#include <string>
#include <vector>

#include "WindowModel.h"

// The controls of a top-level window in the order the keyboard visits them: creation order,
// with the controls of a property sheet's pages right after its tab control, so that Tab goes
// from the tabs through the shown page to the sheet's buttons.
std::vector<HWND> ControlOrder(HWND top);
// A control Tab stops at: WS_TABSTOP, shown and enabled.
bool IsTabStop(HWND control);
// The first tab stop among a window's own controls, or null.
HWND FirstTabStop(HWND window);
// The tab stop after `from` (before it when `backward`) in ControlOrder, wrapping round; from
// the start (the end) when `from` is not in the window. Null when the window has none.
HWND NextTabStop(HWND top, HWND from, bool backward);

// The underlined letter of a caption, upper-cased, or 0.
wchar_t MnemonicOf(const std::wstring& text);
// The caption as shown: each "&" marker removed, "&&" shown as "&".
std::wstring WithoutMnemonic(const std::wstring& text);
