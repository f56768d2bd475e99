// Where a window of the view opens, as the desktop's own dialogs do: centred on its owner's
// window when the owner shows, else on the screen's available area (without panels); a second
// window of the same kind over the same owner is offset so that both stay visible; never off
// the screen.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>
#include <string>

class QWidget;

namespace view {

// Offset of each further window of one kind over one owner, in device-independent pixels.
constexpr int kCascade = 24;

// The top-left corner of a window of `size` (its frame): centred on `owner` (its frame) or on
// `available`, moved down-right by `earlier` windows of its kind, then kept inside `available`.
QPoint CentredPlace(QSize size, const std::optional<QRect>& owner, const QRect& available,
                    int earlier);

// Moves the top-level `widget` (not shown yet) to its place over `owner` (null: none); `kind`
// names the window's kind (its template), so that a second one is offset.
void Place(QWidget* widget, QWidget* owner, const std::wstring& kind);

}  // namespace view
