#include "OwnerDrawWidget.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "ViewRuntime.h"
#include "platform/afx/PaintRecord.h"

namespace {

// The window system draws a line without its end point.
QLine WithoutEndPoint(const POINT& from, const POINT& to) {
    const int dx = to.x > from.x ? 1 : (to.x < from.x ? -1 : 0);
    const int dy = to.y > from.y ? 1 : (to.y < from.y ? -1 : 0);
    const bool straight = dx == 0 || dy == 0;
    return straight ? QLine(from.x, from.y, to.x - dx, to.y - dy) : QLine(from.x, from.y, to.x, to.y);
}

// The device pixels that the model's pixels from `first` to `last` (inclusive) cover at the
// device pixel ratio: each model pixel is the cells from floor(x * ratio) to floor((x + 1) *
// ratio), so a line at any scale is a whole number of device pixels, never half a pixel that
// the painter drops (at 1.5 the tick at x = 0 would vanish).
QRect DeviceCells(int x1, int y1, int x2, int y2, double ratio) {
    const auto at = [ratio](int v) { return static_cast<int>(std::floor(v * ratio + 1e-9)); };
    const int left = at(std::min(x1, x2));
    const int top = at(std::min(y1, y2));
    return QRect(QPoint(left, top),
                 QPoint(std::max(left, at(std::max(x1, x2) + 1) - 1),
                        std::max(top, at(std::max(y1, y2) + 1) - 1)));
}

}  // namespace

namespace view {

OwnerDrawWidget::OwnerDrawWidget(HWND hwnd, QWidget* parent) : QWidget(parent), m_hwnd(hwnd) {}

void OwnerDrawWidget::paintEvent(QPaintEvent*) {
    if (!IsWindow(m_hwnd)) {
        return;
    }
    // Reading the record first paints what waits to be painted, so this is the current picture.
    const std::vector<DrawnItem> items = CPaintRecord::Instance().Items(m_hwnd);
    QPainter painter(this);
    const auto colorOf = [](std::uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); };
    painter.setFont(DialogFont());
    const int ascent = QFontMetrics(DialogFont()).ascent();
    for (const DrawnItem& item : items) {
        switch (item.kind) {
            case DrawnItem::Kind::Line: {
                if (item.from.x == item.to.x && item.from.y == item.to.y) {
                    break;  // a line to where it starts draws nothing
                }
                const QLine line = WithoutEndPoint(item.from, item.to);
                if (line.dx() != 0 && line.dy() != 0) {
                    painter.setPen(QPen(colorOf(item.color), 0));
                    painter.drawLine(line);
                    break;
                }
                // Straight lines are filled in device pixels.
                const double ratio = devicePixelRatioF();
                painter.save();
                painter.resetTransform();
                painter.scale(1 / ratio, 1 / ratio);
                painter.fillRect(DeviceCells(line.x1(), line.y1(), line.x2(), line.y2(), ratio),
                                 colorOf(item.color));
                painter.restore();
                break;
            }
            case DrawnItem::Kind::Text:
                painter.setPen(colorOf(item.color));
                painter.drawText(QPoint(item.from.x, item.from.y + ascent),
                                 QString::fromStdWString(item.text));
                break;
            case DrawnItem::Kind::Bitmap: {
                if (!item.pixels || item.source.cx <= 0 || item.source.cy <= 0) {
                    break;
                }
                const QImage image(item.pixels->data(), item.source.cx, item.source.cy,
                                   item.source.cx * 3, QImage::Format_RGB888);
                const QRect target(item.rect.left, item.rect.top, item.rect.right - item.rect.left,
                                   item.rect.bottom - item.rect.top);
                painter.setRenderHint(QPainter::SmoothPixmapTransform, target.size() != image.size());
                painter.drawImage(target, image);
                break;
            }
        }
    }
}

}  // namespace view
