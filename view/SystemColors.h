// The library's system colours (GetSysColor, a device context's default colours) taken from
// the desktop's palette, so that what the library draws itself reads on that palette.
#pragma once

class QPalette;

namespace view {

// Sets the system colours from `palette`.
void SetSystemColors(const QPalette& palette);

}  // namespace view
