/*
 * Carries a selection between a label and the model. A mouse point becomes a text position by
 * laying the label's text out a second time with its font, alignment and wrapping; the model's
 * anchor and caret become the range the label highlights.
 */
#include "ValueLabel.h"

#include <QLabel>
#include <QTextLayout>
#include <algorithm>
#include <vector>

#include "EditText.h"
#include "platform/afx/WindowClasses.h"

namespace view {

int LabelIndexAt(const QLabel* label, QPoint at) {
    const QRect area = label->contentsRect();
    QTextLayout layout(label->text(), label->font());
    QTextOption option(label->alignment());
    option.setWrapMode(label->wordWrap() ? QTextOption::WordWrap : QTextOption::NoWrap);
    layout.setTextOption(option);
    std::vector<QTextLine> lines;
    double height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(area.width());
        line.setPosition(QPointF(0, height));
        height += line.height();
        lines.push_back(line);
    }
    layout.endLayout();
    if (lines.empty()) {
        return 0;
    }
    // The layout starts at height 0, so the label's vertical alignment is added here: text 16 high
    // centred in an area 40 high starts 12 below its top.
    double top = area.top();
    if ((label->alignment() & Qt::AlignVCenter) != 0) {
        top += (area.height() - height) / 2;
    } else if ((label->alignment() & Qt::AlignBottom) != 0) {
        top += area.height() - height;
    }
    const double y = at.y() - top;
    const auto line = std::find_if(lines.begin(), lines.end(), [y](const QTextLine& l) {
        return y < l.y() + l.height();
    });
    // A point below the text takes the last line; one above it has a negative y and takes the
    // first.
    const QTextLine& hit = line != lines.end() ? *line : lines.back();
    return hit.xToCursor(at.x() - area.left());
}

void ShowValueSelection(HWND hwnd, QLabel* label) {
    const int anchor = ShownIndex(hwnd->text, hwnd->anchor);
    const int caret = ShownIndex(hwnd->text, hwnd->caret);
    if (IsSelectionShown(hwnd) && anchor != caret) {
        // The caret may stand before the anchor: anchor 7 and caret 3 select 4 characters from 3.
        label->setSelection(std::min(anchor, caret), std::abs(caret - anchor));
    } else if (label->hasSelectedText()) {
        label->setSelection(0, 0);
    }
}

}  // namespace view
