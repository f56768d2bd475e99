#include "MessageIcon.h"

#include <QLabel>
#include <QStyle>
#include <optional>

#include "platform/afx/Accessibility.h"

namespace view {
namespace {

constexpr QRect kIconRect(12, 12, 32, 32);

std::optional<QStyle::StandardPixmap> IconOf(HWND box) {
    switch (box->style & MB_ICONMASK) {
        case MB_ICONHAND:
            return QStyle::SP_MessageBoxCritical;
        case MB_ICONQUESTION:
            return QStyle::SP_MessageBoxQuestion;
        case MB_ICONEXCLAMATION:
            return QStyle::SP_MessageBoxWarning;
        case MB_ICONINFORMATION:
            return QStyle::SP_MessageBoxInformation;
        default:
            return std::nullopt;
    }
}

}  // namespace

void AddMessageIcon(HWND box, QWidget* widget) {
    const std::optional<QStyle::StandardPixmap> icon = IconOf(box);
    if (!icon) {
        return;
    }
    auto* label = new QLabel(widget);
    label->setGeometry(kIconRect);
    label->setPixmap(widget->style()->standardIcon(*icon, nullptr, widget)
                         .pixmap(kIconRect.size(), widget->devicePixelRatioF()));
    label->setAccessibleName(QString::fromStdWString(MessageIconName(box)));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
}

}  // namespace view
