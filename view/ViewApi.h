// The view library's entry points, plain C so that a host finds them with dlsym.
//
// QDViewAgent: the person as the desktop's agent, showing real windows on the display. Null,
// with *whyNot set to a one-line reason (static text), when there is no display (no DISPLAY /
// WAYLAND_DISPLAY that answers and no QT_QPA_PLATFORM naming a platform), Qt cannot start, or
// the call comes from a thread other than the one of the host's QApplication.
// The agent belongs to the view library and lives to the end of the process. Uses the host's
// QApplication when there is one, makes its own otherwise.
//
// QDViewSetOwner: for a Qt host, its own window as the owner of the library's windows: the sheet
// or dialog is then its transient child, modal over it and centred on it (a window the library
// opens over its own windows stays centred on those). Null: no owner, the windows centred on
// the screen. The view holds a guarded pointer: a window the host destroys is no owner. Call it
// on the thread of the host's QApplication.
//
// Threads and quitting: the library's calls come from the thread that runs the host's
// QApplication; a call from another thread shows nothing, writes one line to standard error
// ("... called from a thread other than the one running the host's Qt application") and returns
// 0 at once. When the host's application quits (QApplication::quit(), its last window closed)
// while the library's windows are open, each ends as Cancel, the call returns, and the host's
// loop ends as usual.
//
// QDViewScreenshot: writes a PNG of `window` (a top-level window with its nested pages) as it
// is shown now, rendered offscreen when there is no display. 1 on success; 0 with *error set
// (valid until the next call) and no file left behind.
#pragma once

#include "qdprop/Version.h"
#include "platform/afx/Desktop.h"

class QWidget;

extern "C" {
QDPROP_EXPORT CAgent* QDViewAgent(const char** whyNot);
QDPROP_EXPORT void QDViewSetOwner(QWidget* owner);
QDPROP_EXPORT int QDViewScreenshot(HWND window, const char* pngPath, const char** error);
}
