#include "ViewRuntime.h"

#include "DisplayProbe.h"
#include "QuitWhenMapped.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QLibraryInfo>
#include <QStyleFactory>
#include <QTranslator>
#include <cstdlib>

#include "platform/win32/UserLanguages.h"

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

// Qt's own words (a real file dialog's) in the first of the person's languages that Qt has a
// translation of, as the string file and the system's words follow them; English otherwise.
void TranslateQt(QApplication* app) {
    auto* translator = new QTranslator(app);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const std::string& language : win32::UserLanguages()) {
        if (language == "en") {
            break;
        }
        if (translator->load("qtbase_" + QString::fromStdString(language), folder)) {
            app->installTranslator(translator);
            return;
        }
    }
    delete translator;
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
    TranslateQt(app);
    QuitWhenMappedIfAsked(app);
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
