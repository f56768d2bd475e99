#include "DeviceFrame.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include "DevicePixels.h"

namespace view {
namespace {

class FrameOverlay : public QWidget {
public:
    FrameOverlay(QAbstractScrollArea* area, FrameLook look) : QWidget(area), m_area(area), m_look(look) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(area->rect());
        area->installEventFilter(this);
        raise();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
            case QEvent::Paint:
                // The area's own paint is its frame, which this one replaces. An item view
                // lays out what it was told to lay out later when the area paints: here, so
                // that its items are there in a picture taken at once (the area paints only
                // when this frame changes, never as its items change or scroll).
                if (auto* items = qobject_cast<QAbstractItemView*>(m_area); items != nullptr) {
                    items->doItemsLayout();
                }
                return true;
            case QEvent::Resize:
                setGeometry(m_area->rect());
                raise();  // above the scroll bars, which the area may have made since
                break;
            case QEvent::FocusIn:
            case QEvent::FocusOut:
            case QEvent::EnabledChange:
            case QEvent::PaletteChange:
            case QEvent::StyleChange:
                update();
                break;
            default:
                break;
        }
        return false;
    }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QStyleOptionFrame option;
        option.initFrom(m_area);
        option.frameShape = QFrame::StyledPanel;
        option.lineWidth = m_area->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, m_area);
        option.midLineWidth = 0;
        option.state |= QStyle::State_Sunken;
        option.rect = rect();
        const DeviceGrid grid(this);
        if (!grid.IsWhole()) {
            // In whole device pixels the style's lines fall on whole pixels: one device pixel
            // for each of its own, never half of one.
            grid.Apply(painter);
            option.rect = grid.Inside(size());
        }
        const QStyle::PrimitiveElement element =
            m_look == FrameLook::Edit ? QStyle::PE_FrameLineEdit : QStyle::PE_Frame;
        m_area->style()->drawPrimitive(element, &option, &painter, m_area);
    }

private:
    QAbstractScrollArea* m_area;
    FrameLook m_look;
};

}  // namespace

void DrawFrameOnDevicePixels(QAbstractScrollArea* area, FrameLook look) {
    // The area keeps its frame's room, so that the viewport and the scroll bars lie inside
    // the frame; between the frame and the viewport it shows the viewport's face.
    area->setFrameShape(QFrame::StyledPanel);
    area->setBackgroundRole(QPalette::Base);
    area->setAutoFillBackground(true);
    new FrameOverlay(area, look);
}

}  // namespace view
