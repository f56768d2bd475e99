#include "Screenshot.h"

#include <QApplication>
#include <QFile>
#include <QPixmap>
#include <QWidget>
#include <cstdio>

#include "WindowMirror.h"
#include "platform/afx/PaintRecord.h"

namespace view {

QImage Grab(HWND window) {
    QWidget* widget = WindowMirror::Instance().TopLevel(window);
    if (widget == nullptr) {
        return QImage();
    }
    // Widgets of windows destroyed since the last event loop go before the picture is taken.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    CPaintRecord::Instance().UpdateWindows();
    widget->ensurePolished();
    return widget->grab().toImage();
}

bool WritePng(HWND window, const std::string& path, std::string* error) {
    const QImage image = Grab(window);
    if (image.isNull()) {
        *error = "no window to photograph";
        return false;
    }
    const std::string temp = path + ".tmp";
    // Quality 80 is zlib level 1: a fifth of the default level's time for a window, a little larger.
    if (!image.save(QString::fromStdString(temp), "PNG", 80)) {
        std::remove(temp.c_str());
        *error = "cannot write " + path;
        return false;
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        *error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace view
