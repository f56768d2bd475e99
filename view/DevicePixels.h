// Drawing on whole device pixels at a fractional scale. A widget's origin then falls inside a
// device pixel (at 1.5 a widget at x = 91 starts at 136.5), so a line drawn at its edge lands on
// half a pixel, which the painter rounds out of the widget or under a neighbour.
#pragma once

#include <QPoint>
#include <QRect>

class QPainter;
class QWidget;

namespace view {

// Where a widget's logical pixels fall in whole device pixels of its window.
class DeviceGrid {
public:
    explicit DeviceGrid(const QWidget* widget);
    double Ratio() const { return m_ratio; }
    bool IsWhole() const;
    // The first whole device pixel that starts inside the widget's logical pixel `v` (each
    // logical pixel has one at a ratio of 1 or more), counted from the first inside the widget.
    int X(int v) const;
    int Y(int v) const;
    // The device pixels that lie wholly inside a widget of that size, in those coordinates.
    QRect Inside(const QSize& size) const;
    // Puts the painter of the widget in those device pixels.
    void Apply(QPainter& painter) const;

private:
    double m_ratio;
    QPoint m_origin;  // the widget's, in its window, logical pixels
    QPoint m_first;   // the first whole device pixel inside the widget, in the window's
};

}  // namespace view
