// The view library's entry points, plain C so that a host finds them with dlsym.
//
// QDViewAgent: the person as the desktop's agent, showing real windows on the display. Null,
// with *whyNot set to a one-line reason (static text), when there is no display (no DISPLAY /
// WAYLAND_DISPLAY that answers and no QT_QPA_PLATFORM naming a platform) or Qt cannot start.
// The agent belongs to the view library and lives to the end of the process. Uses the host's
// QApplication when there is one, makes its own otherwise.
//
// QDViewScreenshot: writes a PNG of `window` (a top-level window with its nested pages) as it
// is shown now, rendered offscreen when there is no display. 1 on success; 0 with *error set
// (valid until the next call) and no file left behind.
#pragma once

#include "qdprop/Version.h"
#include "platform/afx/Desktop.h"

extern "C" {
CAgent* QDViewAgent(const char** whyNot);
int QDViewScreenshot(HWND window, const char* pngPath, const char** error);
}
