// The metrics of the dialog font ("MS Sans Serif" 8 at 96 dots per inch) as this window
// system measures it: every line is 12 pixels high (the dialog's vertical base unit); most
// characters are 6 pixels wide (the horizontal base unit, and the width of every digit),
// narrow punctuation and thin letters 3, the widest letters 9.
#pragma once

#include <string_view>

#include "platform/win32/WinTypes.h"

constexpr int kFontLineHeight = 12;

int CharWidth(wchar_t c);
// The extent of one line of text.
SIZE TextExtent(std::wstring_view line);
