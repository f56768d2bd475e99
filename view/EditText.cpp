/*
 * Converts text and caret positions between the model's "\r\n" form and the widgets' "\n" form,
 * and finds the single edit that separates two shown texts. ShownText and both index functions
 * walk the model text with CaretStep, so they agree on what counts as one position.
 */
#include "EditText.h"

#include <algorithm>

#include "platform/afx/EditCaret.h"
#include "platform/afx/Navigation.h"

namespace view {

QString ShownText(const std::wstring& modelText) {
    std::wstring shown;
    shown.reserve(modelText.size());
    for (size_t i = 0; i < modelText.size(); i = CaretStep(modelText, i, 1)) {
        // A step of two units is a "\r\n" pair and becomes a single "\n".
        shown += CaretStep(modelText, i, 1) - i == 2 ? L'\n' : modelText[i];
    }
    return QString::fromStdWString(shown);
}

std::wstring ModelText(const QString& shownText) {
    QString text = shownText;
    // Every break is first reduced to "\n"; otherwise an existing "\r\n" would end up as "\r\r\n".
    text.replace("\r\n", "\n").replace('\r', '\n').replace("\n", "\r\n");
    return text.toStdWString();
}

int ShownIndex(const std::wstring& modelText, int modelIndex) {
    const size_t end = std::min(static_cast<size_t>(std::max(modelIndex, 0)), modelText.size());
    int shown = 0;
    for (size_t i = 0; i < end && CaretStep(modelText, i, 1) <= end; ++shown) {
        i = CaretStep(modelText, i, 1);  // a position inside a "\r\n" pair is before it
    }
    return shown;
}

int ModelIndex(const std::wstring& modelText, int shownIndex) {
    size_t i = 0;
    for (int shown = 0; i < modelText.size() && shown < shownIndex; ++shown) {
        i = CaretStep(modelText, i, 1);
    }
    return static_cast<int>(i);
}

TextChange ChangeBetween(const QString& before, const QString& after, int latest) {
    const int shorter = static_cast<int>(std::min(before.size(), after.size()));
    int prefix = 0;
    while (prefix < shorter && prefix < latest && before[prefix] == after[prefix]) {
        ++prefix;
    }
    int suffix = 0;
    // The suffix stops short of the prefix so that no character counts twice: "aab" to "aaab" with
    // `latest` 1 gives prefix 1 and suffix 2, hence nothing removed and "a" inserted at 1.
    while (suffix < shorter - prefix &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix]) {
        ++suffix;
    }
    // A character beyond 16 bits changes whole, never half of its pair.
    if (prefix > 0 && before[prefix - 1].isHighSurrogate()) {
        --prefix;
    }
    if (suffix > 0 && before[before.size() - suffix].isLowSurrogate()) {
        --suffix;
    }
    return {prefix, static_cast<int>(before.size()) - prefix - suffix,
            after.mid(prefix, after.size() - prefix - suffix)};
}

QString WithoutMnemonic(const std::wstring& caption) {
    // The leading :: reaches the global function; unqualified, the name would find this one.
    return QString::fromStdWString(::WithoutMnemonic(caption));
}

}  // namespace view
