#include "OwnerDrawWidget.h"

#include <QImage>
#include <QPainter>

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
    painter.setPen(QPen(Qt::black, 0));
    painter.setFont(DialogFont());
    const int ascent = QFontMetrics(DialogFont()).ascent();
    for (const DrawnItem& item : items) {
        switch (item.kind) {
            case DrawnItem::Kind::Line: {
                if (item.from.x == item.to.x && item.from.y == item.to.y) {
                    break;  // a line to where it starts draws nothing
                }
                const QLine line = WithoutEndPoint(item.from, item.to);
                painter.drawLine(line);
                break;
            }
            case DrawnItem::Kind::Text:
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
