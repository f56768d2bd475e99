#include "ViewRuntime.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QApplication>
#include <QFontMetricsF>
#include <QStyleFactory>
#include <cstdlib>
#include <cstring>

namespace {

const char* Env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != 0 ? value : nullptr;
}

// Whether a local socket answers; a display that names none (a TCP display) is taken as given.
bool SocketAnswers(const std::string& path) {
    sockaddr_un address{};
    if (path.size() >= sizeof address.sun_path) {
        return true;
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return true;
    }
    const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return ok;
}

// The X server's socket for ":N" or ":N.S"; empty for a display elsewhere.
std::string X11Socket(const std::string& display) {
    if (display.empty() || display[0] != ':') {
        return std::string();
    }
    const std::string number = display.substr(1, display.find('.') - 1);
    return "/tmp/.X11-unix/X" + number;
}

bool HasDisplay() {
    if (const char* wayland = Env("WAYLAND_DISPLAY")) {
        const std::string name = wayland;
        const char* runtime = Env("XDG_RUNTIME_DIR");
        if (name[0] == '/' || (runtime != nullptr && SocketAnswers(std::string(runtime) + "/" + name))) {
            return true;
        }
    }
    if (const char* x11 = Env("DISPLAY")) {
        const std::string socket = X11Socket(x11);
        return socket.empty() || SocketAnswers(socket);
    }
    return false;
}

// Qt's notes on the process's environment (a missing runtime folder) are no news to the person
// running the tool; everything else Qt says goes to standard error as usual.
QtMessageHandler g_previousHandler = nullptr;
void QuietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && message.startsWith("QStandardPaths:")) {
        return;
    }
    if (g_previousHandler != nullptr) {
        g_previousHandler(type, context, message);
    }
}

}  // namespace

namespace view {

std::string DisplayProblem() {
    if (Env("QT_QPA_PLATFORM") != nullptr || HasDisplay()) {
        return std::string();
    }
    if (Env("DISPLAY") != nullptr) {
        return std::string("the display ") + Env("DISPLAY") + " does not answer";
    }
    return "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
}

QApplication* EnsureApplication(bool offscreenWithoutDisplay, std::string* why) {
    if (QCoreApplication* existing = QCoreApplication::instance(); existing != nullptr) {
        auto* app = qobject_cast<QApplication*>(existing);
        if (app == nullptr) {
            *why = "the host's Qt application is no widget application";
        }
        return app;
    }
    if (offscreenWithoutDisplay && !DisplayProblem().empty()) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    g_previousHandler = qInstallMessageHandler(QuietHandler);
    // Qt keeps argc and argv for the life of the application.
    static int argc = 1;
    static char name[] = "qdprop";
    static char* argv[] = {name, nullptr};
    auto* app = new QApplication(argc, argv);
    app->setQuitOnLastWindowClosed(false);
    // One look on every desktop, so that what the screenshots show is what a person sees.
    app->setStyle(QStyleFactory::create("Fusion"));
    return app;
}

const QFont& DialogFont() {
    static const QFont font = [] {
        QFont f("DejaVu Sans");
        f.setStyleHint(QFont::SansSerif);
        int chosen = 9;
        for (int pixels = 8; pixels <= 16; ++pixels) {
            f.setPixelSize(pixels);
            const QFontMetricsF m(f);
            const QString letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
            const double average = m.horizontalAdvance(letters) / letters.size();
            if (average > 6.0 || m.height() > 13.0) {
                break;
            }
            chosen = pixels;
        }
        f.setPixelSize(chosen);
        return f;
    }();
    return font;
}

}  // namespace view
