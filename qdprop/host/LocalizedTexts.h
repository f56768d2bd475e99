// Localized control texts: each key loaded from its section of the string file ("QDProp" unless
// named) and set as its control's text. One buffer serves all keys and is cleared once before the first, so a key
// missing from the string file repeats the text before it (the template's text for the first).
#pragma once

#include <span>

#include "platform/afx/Wnd.h"

struct LocalizedText {
    const wchar_t* key;
    int id;  // a control of the window, or 0 for the window's own text
    const wchar_t* section = L"QDProp";
};

void LoadLocalizedTexts(CWnd& window, std::span<const LocalizedText> texts);
