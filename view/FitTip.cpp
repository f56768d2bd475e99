#include "FitTip.h"

#include <QFontMetrics>
#include <QWidget>
#include <climits>
#include <optional>

#include "EditText.h"
#include "platform/afx/WindowClasses.h"

namespace view {
namespace {

// What a control of the class shows as its text, and the room it leaves beside it (an edit's
// frame and margins, a check box's box, a button's bevel); nothing for classes that show no
// single text.
struct Shown {
    QString text;
    int frame = 0;
    bool wraps = false;
};

std::optional<Shown> ShownOf(HWND hwnd) {
    const WindowClassRow& row = RowOf(hwnd);
    if (row.isLabel) {
        return Shown{(hwnd->style & SS_NOPREFIX) != 0 ? QString::fromStdWString(hwnd->text)
                                                      : WithoutMnemonic(hwnd->text),
                     0, (hwnd->style & SS_CENTERIMAGE) == 0};
    }
    if (row.typable) {
        if ((hwnd->style & ES_MULTILINE) != 0 && (hwnd->style & ES_AUTOHSCROLL) == 0) {
            return std::nullopt;  // a memo box scrolls its lines itself
        }
        return Shown{ShownText(hwnd->text), 8, false};
    }
    switch (ButtonTypeOf(hwnd)) {
        case ButtonType::Push:
        case ButtonType::DefaultPush:
            return Shown{WithoutMnemonic(hwnd->text), 8, false};
        case ButtonType::CheckBox:
            return Shown{WithoutMnemonic(hwnd->text), 20, false};
        case ButtonType::GroupBox:
        case ButtonType::OwnerDraw:
        case ButtonType::Other:
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

QString TipForCutText(HWND hwnd, const QWidget* widget) {
    const std::optional<Shown> shown = ShownOf(hwnd);
    if (!shown || shown->text.isEmpty() || shown->text.contains('\n')) {
        return QString();
    }
    const QFontMetrics metrics(widget->font());
    const int width = widget->width() - shown->frame;
    const bool fits =
        shown->wraps
            ? metrics.boundingRect(QRect(0, 0, width, INT_MAX), Qt::TextWordWrap, shown->text)
                      .height() <= widget->height()
            : metrics.horizontalAdvance(shown->text) <= width;
    return fits ? QString() : shown->text;
}

}  // namespace view
