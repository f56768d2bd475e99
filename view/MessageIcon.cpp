/*
 * Turns the meaning the model gives a message box into the style's own picture, laid as a child
 * label over the box's widget.
 */
#include "MessageIcon.h"

#include <QLabel>
#include <QStyle>
#include <optional>

#include "platform/afx/Accessibility.h"

namespace view {
namespace {

constexpr QRect kIconRect(12, 12, 32, 32);

std::optional<QStyle::StandardPixmap> PixmapOf(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::None:
            return std::nullopt;
        case MessageIcon::Error:
            return QStyle::SP_MessageBoxCritical;
        case MessageIcon::Question:
            return QStyle::SP_MessageBoxQuestion;
        case MessageIcon::Warning:
            return QStyle::SP_MessageBoxWarning;
        case MessageIcon::Information:
            return QStyle::SP_MessageBoxInformation;
    }
    // Reached only by a value that no case names, which then gets no icon.
    return std::nullopt;
}

}  // namespace

void AddMessageIcon(HWND box, QWidget* widget) {
    const MessageIcon meaning = MessageIconOf(box);
    const std::optional<QStyle::StandardPixmap> icon = PixmapOf(meaning);
    if (!icon) {
        return;
    }
    auto* label = new QLabel(widget);
    label->setGeometry(kIconRect);
    // The pixmap is requested at the widget's device pixel ratio: at ratio 2 the 32 by 32 square
    // asks for 64 by 64 device pixels, so the picture is not scaled up.
    label->setPixmap(widget->style()->standardIcon(*icon, nullptr, widget)
                         .pixmap(kIconRect.size(), widget->devicePixelRatioF()));
    label->setAccessibleName(QString::fromStdWString(MessageIconName(meaning)));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
}

}  // namespace view
