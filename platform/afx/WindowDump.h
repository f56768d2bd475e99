// The text form of a window as a person sees it, one line per visible control in tab order:
//   ID CLASS "TEXT" @X,Y,W,H [hidden] [disabled] [checked] [readonly] [sel=START,END] [default]
//   [items=[...] sel=N] [focus]
// after a header line: `window TEMPLATE "CAPTION"`, `messagebox "CAPTION"`, or for a sheet
// `sheet "CAPTION"`, `tabs "A" "B" ...` and `page N` before the shown page's lines, the sheet's
// own controls after them. Rectangles are pixels in the client coordinates of the window that
// holds the control. With `all`, hidden controls are listed too, marked `hidden`; `focus`
// marks the control that has the window's focus (the `tabs` line, when the tabs have it);
// `sel=` an edit's selection, when it has one.
// Texts are JSON string literals, UTF-8. Under an owner-drawn control come the items it last
// drew, each on a line indented by two spaces: `line X1,Y1 X2,Y2`, `text X,Y "TEXT"`,
// `bitmap @X,Y,W,H WxH` (where it was drawn, and the bitmap's own size), in the control's
// client coordinates.
#pragma once

#include <string>

#include "JsonQuote.h"
#include "WindowModel.h"

std::string DumpWindow(HWND window, bool all);
