// The library's system colours (GetSysColor, a device context's default colours) taken from
// the desktop's palette, so that what the library draws itself reads on that palette.
#pragma once

class QApplication;
class QPalette;

namespace view {

// Sets the system colours from `palette`; what the library drew is drawn again in them.
void SetSystemColors(const QPalette& palette);
// Sets them from the application's palette now and again whenever it changes (the desktop
// switching to a dark or high-contrast theme), once per application.
void FollowApplicationPalette(QApplication* app);

}  // namespace view
