#include "FitTip.h"

#include <QFontMetrics>
#include <QWidget>
#include <climits>
#include <optional>

#include "EditText.h"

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
    switch (hwnd->cls) {
        case WindowClass::Static:
            return Shown{(hwnd->style & SS_NOPREFIX) != 0 ? QString::fromStdWString(hwnd->text)
                                                          : WithoutMnemonic(hwnd->text),
                         0, (hwnd->style & SS_CENTERIMAGE) == 0};
        case WindowClass::Edit:
            if ((hwnd->style & ES_MULTILINE) != 0 && (hwnd->style & ES_AUTOHSCROLL) == 0) {
                return std::nullopt;  // a memo box scrolls its lines itself
            }
            return Shown{ShownText(hwnd->text), 8, false};
        case WindowClass::Button: {
            const DWORD type = hwnd->style & BS_TYPEMASK;
            if (type == BS_OWNERDRAW || type == BS_GROUPBOX) {
                return std::nullopt;
            }
            const bool box = type == BS_AUTOCHECKBOX;
            return Shown{WithoutMnemonic(hwnd->text), box ? 20 : 8, false};
        }
        default:
            return std::nullopt;
    }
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
