// An owner-drawn button as the person sees it: what the model's device context recorded for it
// (lines with a one-pixel black pen, texts in the dialog font, bitmaps with their pixels),
// painted in the control's client coordinates. It has no look of its own.
#pragma once

#include <QWidget>

#include "platform/afx/WindowModel.h"

namespace view {

class OwnerDrawWidget : public QWidget {
public:
    OwnerDrawWidget(HWND hwnd, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    HWND m_hwnd;
};

}  // namespace view
