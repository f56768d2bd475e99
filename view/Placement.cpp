#include "Placement.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace view {
namespace {

constexpr const char* kKindProperty = "qdpropWindowKind";

// Windows of `kind` that show over `owner` now, `widget` aside.
int ShownOfKind(const QWidget* widget, const QWidget* owner, const QString& kind) {
    int count = 0;
    for (const QWidget* w : QApplication::topLevelWidgets()) {
        if (w != widget && w->isVisible() && w->parentWidget() == owner &&
            w->property(kKindProperty).toString() == kind) {
            ++count;
        }
    }
    return count;
}

}  // namespace

QPoint CentredPlace(QSize size, const std::optional<QRect>& owner, const QRect& available,
                    int earlier) {
    const QRect around = owner.value_or(available);
    QPoint at(around.x() + (around.width() - size.width()) / 2,
              around.y() + (around.height() - size.height()) / 2);
    at += QPoint(earlier * kCascade, earlier * kCascade);
    // Never off the screen: the right and bottom edges first, so that a window larger than the
    // screen keeps its title bar (top-left) in view.
    at.setX(std::max(available.left(), std::min(at.x(), available.right() + 1 - size.width())));
    at.setY(std::max(available.top(), std::min(at.y(), available.bottom() + 1 - size.height())));
    return at;
}

void Place(QWidget* widget, QWidget* owner, const std::wstring& kind) {
    const QString name = QString::fromStdWString(kind);
    widget->setProperty(kKindProperty, name);
    const QWidget* ownerWindow = owner != nullptr ? owner->window() : nullptr;
    const bool ownerShows = ownerWindow != nullptr && ownerWindow->isVisible();
    QScreen* screen = ownerShows ? ownerWindow->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    // The frame is not known before the window manager framed the window: its client area
    // stands in, which centres it within the frame's own thickness.
    const std::optional<QRect> around =
        ownerShows ? std::optional<QRect>(ownerWindow->frameGeometry()) : std::nullopt;
    widget->move(CentredPlace(widget->size(), around, screen->availableGeometry(),
                              ShownOfKind(widget, owner, name)));
}

}  // namespace view
