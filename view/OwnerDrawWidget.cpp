#include "OwnerDrawWidget.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "DevicePixels.h"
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

// The device pixels of a straight line over the model's pixels from (x1, y1) to (x2, y2)
// (inclusive). Along the line: from the first device pixel of the first model pixel to the last
// of the last one, so that it reaches as far as the model's pixels do. Across it: a whole
// number of device pixels, the same for every line (the ratio rounded, at least one), so that at
// a fractional scale no line is lost as half a pixel the painter drops, and no tick comes out
// thicker than its neighbour.
QRect DeviceCells(int x1, int y1, int x2, int y2, const view::DeviceGrid& grid) {
    const int thickness = std::max(1, static_cast<int>(std::lround(grid.Ratio())));
    const auto span = [thickness](int a, int b, bool along, auto at) {
        const int first = at(std::min(a, b));
        const int last = along ? std::max(first, at(std::max(a, b) + 1) - 1) : first + thickness - 1;
        return std::pair{first, last};
    };
    const bool horizontal = y1 == y2;
    const auto [left, right] = span(x1, x2, horizontal, [&grid](int v) { return grid.X(v); });
    const auto [top, bottom] = span(y1, y2, !horizontal, [&grid](int v) { return grid.Y(v); });
    return QRect(QPoint(left, top), QPoint(right, bottom));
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
                // Straight lines are filled in whole device pixels.
                const view::DeviceGrid grid(this);
                painter.save();
                grid.Apply(painter);
                painter.fillRect(DeviceCells(line.x1(), line.y1(), line.x2(), line.y2(), grid),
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
