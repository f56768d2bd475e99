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
// A control that takes the focus (a click into it, Tab, a screen reader's "focus here"),
// whether or not it is shown and enabled now: its class's rule.
bool TakesFocus(HWND control);
// A control Tab stops at: WS_TABSTOP, shown and enabled.
bool IsTabStop(HWND control);
// The first tab stop among a window's own controls, or null.
HWND FirstTabStop(HWND window);
// The tab stop after `from` (before it when `backward`) in ControlOrder, wrapping round; from
// the start (the end) when `from` is not in the window. Null when the window has none.
HWND NextTabStop(HWND top, HWND from, bool backward);

// The letter Alt presses for a control, upper-cased (A-Z, 0-9), or 0 for none. Every caption
// of a window gets one of its own (its buttons, check boxes and group boxes, and each label
// right before a field), unique among the shown controls of the window and its shown page: the
// letter its text marks with "&" first, then the first letter of one of its words, then any
// letter of it. A caption whose letters are all taken, or that has none, goes without.
wchar_t AccessKeyOf(HWND control);
// The caption as the toolkit marks an access key: "&" before the letter AccessKeyOf gives it,
// each "&" of the shown text doubled. Its shown text, doubled so, when it has no access key.
std::wstring CaptionWithAccessKey(HWND control);

// The underlined letter of a caption, upper-cased, or 0.
wchar_t MnemonicOf(const std::wstring& text);
// The caption as shown: each "&" marker removed, "&&" shown as "&".
std::wstring WithoutMnemonic(const std::wstring& text);
