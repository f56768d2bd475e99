#include "ViewRuntime.h"

#include "DisplayProbe.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QStyleFactory>
#include <cstdlib>

namespace {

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

std::string DisplayProblem() { return ProbeDisplay().problem; }

QApplication* EnsureApplication(bool offscreenWithoutDisplay, std::string* why) {
    if (QCoreApplication* existing = QCoreApplication::instance(); existing != nullptr) {
        auto* app = qobject_cast<QApplication*>(existing);
        if (app == nullptr) {
            *why = "the host's Qt application is no widget application";
        }
        return app;
    }
    const DisplayChoice display = ProbeDisplay();
    if (display.problem.empty() && !display.platform.empty()) {
        setenv("QT_QPA_PLATFORM", display.platform.c_str(), 1);
    } else if (!display.problem.empty()) {
        if (!offscreenWithoutDisplay) {
            *why = display.problem;
            return nullptr;
        }
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    g_previousHandler = qInstallMessageHandler(QuietHandler);
    // Qt keeps argc and argv for the life of the application.
    static int argc = 1;
    static char name[] = "qdprop";
    static char* argv[] = {name, nullptr};
    auto* app = new QApplication(argc, argv);
    app->setQuitOnLastWindowClosed(false);
    // The desktop's own style (its platform theme, QT_STYLE_OVERRIDE); Fusion only where the
    // platform names none that is there.
    if (app->style() == nullptr) {
        app->setStyle(QStyleFactory::create("Fusion"));
    }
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
