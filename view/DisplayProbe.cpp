/*
 * Finds out whether a display can be reached before Qt tries, and which platform to start on.
 * ProbeDisplay() reads the environment, tries the Wayland socket first and the X server second,
 * and returns at the first that answers. If neither does, it builds a one-line message from the
 * variables it considered.
 */
#include "DisplayProbe.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace view {
namespace {

const char* Env(const char* name) {
    const char* value = std::getenv(name);
    // A variable set to nothing counts as unset, so callers need only test for null.
    return value != nullptr && *value != 0 ? value : nullptr;
}

bool SocketAnswers(const std::string& path) {
    sockaddr_un address{};
    // The path and its closing zero must both fit; a path exactly as long as the field is refused.
    if (path.size() >= sizeof address.sun_path) {
        return false;
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return ok;
}

// The X server answers and lets this client in (its authorisation included), as Qt's own
// connection will ask.
bool XAnswers(const char* display) {
    xcb_connection_t* connection = xcb_connect(display, nullptr);
    const bool ok = xcb_connection_has_error(connection) == 0;
    // xcb_connect() returns a connection object even on failure, and it must be released either
    // way.
    xcb_disconnect(connection);
    return ok;
}

// With XDG_RUNTIME_DIR=/run/user/1000, "wayland-0" becomes /run/user/1000/wayland-0. Empty when a
// relative name has no directory to go under.
std::string WaylandSocket(const std::string& name) {
    if (name[0] == '/') {
        return name;
    }
    const char* runtime = Env("XDG_RUNTIME_DIR");
    return runtime != nullptr ? std::string(runtime) + "/" + name : std::string();
}

// The variable must be set: Env() gives null otherwise, which cannot be appended to a string.
std::string Named(const char* variable) { return std::string(variable) + "=" + Env(variable); }

}  // namespace

DisplayChoice ProbeDisplay() {
    const char* platform = Env("QT_QPA_PLATFORM");
    const std::string asked = platform != nullptr ? platform : "";
    // Only the start is compared, so "wayland-egl" counts as Wayland too. With nothing asked for,
    // both kinds are tried.
    const bool wantsX = asked.empty() || asked.rfind("xcb", 0) == 0;
    const bool wantsWayland = asked.empty() || asked.rfind("wayland", 0) == 0;
    if (!wantsX && !wantsWayland) {
        return {};  // offscreen, vnc, ...: no display to probe
    }
    const char* wayland = wantsWayland ? Env("WAYLAND_DISPLAY") : nullptr;
    const char* x11 = wantsX ? Env("DISPLAY") : nullptr;
    if (wayland != nullptr) {
        const std::string socket = WaylandSocket(wayland);
        if (!socket.empty() && SocketAnswers(socket)) {
            return {std::string(), asked.empty() ? std::string() : asked};
        }
    }
    if (x11 != nullptr && XAnswers(x11)) {
        // Qt might try a dead Wayland display first: name the one that answers.
        return {std::string(), asked.empty() && wayland != nullptr ? "xcb" : asked};
    }
    std::string named;
    if (wayland != nullptr) {
        // With both set and no runtime directory, this gives "WAYLAND_DISPLAY=wayland-0
        // (XDG_RUNTIME_DIR is not set) or DISPLAY=:0".
        named = Named("WAYLAND_DISPLAY") +
                (WaylandSocket(wayland).empty() ? " (XDG_RUNTIME_DIR is not set)" : "");
    }
    if (x11 != nullptr) {
        named += (named.empty() ? "" : " or ") + Named("DISPLAY");
    }
    // Nothing was there to try. A variable of the kind not asked for was never read, so the
    // message names only the one that matters.
    if (named.empty()) {
        if (!asked.empty()) {
            return {"no display for QT_QPA_PLATFORM=" + asked + ": " +
                        (wantsX ? "DISPLAY" : "WAYLAND_DISPLAY") + " is not set",
                    asked};
        }
        return {"no display: neither DISPLAY nor WAYLAND_DISPLAY is set", asked};
    }
    return {"no display at " + named + ": it does not answer", asked};
}

}  // namespace view
