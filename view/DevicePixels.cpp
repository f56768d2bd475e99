/*
 * Converts a widget's logical coordinates to whole device pixels, counted from the first one that
 * starts inside the widget. Apply() sets a painter to the same coordinates that X(), Y() and
 * Inside() return.
 */
#include "DevicePixels.h"

#include <QPainter>
#include <QWidget>
#include <cmath>

namespace view {
namespace {

// The small tolerance keeps rounding noise from costing a pixel: 137.0000000001 still rounds up to
// 137.
int Floor(double v) { return static_cast<int>(std::floor(v + 1e-9)); }
int Ceil(double v) { return static_cast<int>(std::ceil(v - 1e-9)); }

}  // namespace

DeviceGrid::DeviceGrid(const QWidget* widget)
    : m_ratio(widget->devicePixelRatioF()),
      m_origin(widget->mapTo(widget->window(), QPoint())),
      m_first(Ceil(m_origin.x() * m_ratio), Ceil(m_origin.y() * m_ratio)) {}

bool DeviceGrid::IsWhole() const { return std::abs(m_ratio - std::round(m_ratio)) < 1e-9; }

int DeviceGrid::X(int v) const { return Ceil((m_origin.x() + v) * m_ratio) - m_first.x(); }
int DeviceGrid::Y(int v) const { return Ceil((m_origin.y() + v) * m_ratio) - m_first.y(); }

QRect DeviceGrid::Inside(const QSize& size) const {
    // QRect's second corner is inclusive, hence the -1. At 1.5, x = 91 and width 10, the right
    // edge is 151 - 137 - 1 = 13.
    return QRect(QPoint(0, 0), QPoint(Floor((m_origin.x() + size.width()) * m_ratio) - m_first.x() - 1,
                                      Floor((m_origin.y() + size.height()) * m_ratio) - m_first.y() - 1));
}

void DeviceGrid::Apply(QPainter& painter) const {
    painter.resetTransform();
    painter.scale(1 / m_ratio, 1 / m_ratio);
    painter.translate(m_first.x() - m_origin.x() * m_ratio, m_first.y() - m_origin.y() * m_ratio);
}

}  // namespace view
