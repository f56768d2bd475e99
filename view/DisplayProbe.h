// Whether the display the environment names answers, asked before Qt starts: Qt ends the
// process when its platform cannot connect, so a display that is named but not there must be
// found first. Every form is probed: an X display (":N", "unix:N", "HOST:N", "HOST/unix:N.S")
// by connecting to it as a client would, a Wayland display (a name under XDG_RUNTIME_DIR or an
// absolute socket path) by connecting to its socket.
#pragma once

#include <string>

namespace view {

struct DisplayChoice {
    std::string problem;   // empty when a display answers; else one line saying why none does
    std::string platform;  // the Qt platform to start on ("xcb", "wayland"), empty: Qt's choice
};

// From DISPLAY, WAYLAND_DISPLAY, XDG_RUNTIME_DIR and QT_QPA_PLATFORM: a QT_QPA_PLATFORM of
// another kind (offscreen, vnc, ...) is taken as given.
DisplayChoice ProbeDisplay();

}  // namespace view
