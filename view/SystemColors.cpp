/*
 * Translates roles of a Qt palette into system colour indexes and hands them to the library in a
 * single call. FollowApplicationPalette does this at once and installs an event filter on the
 * application object, which repeats it at each palette change. Both paths go through
 * SetSystemColors, so its table alone decides which role feeds which index.
 */
#include "SystemColors.h"

#include <QApplication>
#include <QEvent>
#include <QPalette>

#include "platform/gdi/SysColor.h"

namespace view {
namespace {

// Red goes in the lowest byte and alpha is dropped: red 255, green 128, blue 0 becomes 0x0080FF.
COLORREF ColorOf(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }

class PaletteFollower : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A filter on the application object sees the events of other objects too, so the receiver
        // is checked as well as the type.
        if (watched == QCoreApplication::instance() &&
            event->type() == QEvent::ApplicationPaletteChange) {
            SetSystemColors(QApplication::palette());
        }
        return false;
    }
};

}  // namespace

void SetSystemColors(const QPalette& palette) {
    const struct {
        int index;
        QPalette::ColorGroup group;
        QPalette::ColorRole role;
    } rows[] = {
        {COLOR_WINDOW, QPalette::Active, QPalette::Base},
        // Owner-drawn controls draw on the dialog's face: their text is the face's text.
        {COLOR_WINDOWTEXT, QPalette::Active, QPalette::WindowText},
        {COLOR_HIGHLIGHT, QPalette::Active, QPalette::Highlight},
        {COLOR_HIGHLIGHTTEXT, QPalette::Active, QPalette::HighlightedText},
        {COLOR_BTNFACE, QPalette::Active, QPalette::Window},
        {COLOR_BTNSHADOW, QPalette::Active, QPalette::Dark},
        {COLOR_GRAYTEXT, QPalette::Disabled, QPalette::WindowText},
        {COLOR_BTNTEXT, QPalette::Active, QPalette::ButtonText},
        {COLOR_BTNHIGHLIGHT, QPalette::Active, QPalette::Light},
    };
    int indexes[std::size(rows)];
    COLORREF colors[std::size(rows)];
    for (size_t i = 0; i < std::size(rows); ++i) {
        indexes[i] = rows[i].index;
        colors[i] = ColorOf(palette.color(rows[i].group, rows[i].role));
    }
    SetSysColors(static_cast<int>(std::size(rows)), indexes, colors);
}

void FollowApplicationPalette(QApplication* app) {
    // A repeated call finds the filter in place and only sets the colours again.
    static PaletteFollower* follower = nullptr;
    if (follower == nullptr) {
        follower = new PaletteFollower(app);
        app->installEventFilter(follower);
    }
    SetSystemColors(QApplication::palette());
}

}  // namespace view
