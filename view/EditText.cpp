#include "EditText.h"

#include <algorithm>

namespace {

bool IsPairAt(const std::wstring& text, size_t i) {
    return i + 1 < text.size() && text[i] == L'\r' && text[i + 1] == L'\n';
}

}  // namespace

namespace view {

QString ShownText(const std::wstring& modelText) {
    std::wstring shown;
    shown.reserve(modelText.size());
    for (size_t i = 0; i < modelText.size(); ++i) {
        if (!IsPairAt(modelText, i)) {
            shown += modelText[i];
        }
    }
    return QString::fromStdWString(shown);
}

int ShownIndex(const std::wstring& modelText, int modelIndex) {
    const size_t end = std::min(static_cast<size_t>(std::max(modelIndex, 0)), modelText.size());
    int shown = 0;
    for (size_t i = 0; i < end; ++i) {
        if (!IsPairAt(modelText, i)) {
            ++shown;
        }
    }
    return shown;
}

int ModelIndex(const std::wstring& modelText, int shownIndex) {
    int shown = 0;
    size_t i = 0;
    while (i < modelText.size() && shown < shownIndex) {
        i += IsPairAt(modelText, i) ? 2 : 1;
        ++shown;
    }
    return static_cast<int>(i);
}

QString WithoutMnemonic(const std::wstring& caption) {
    std::wstring out;
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == L'&' && i + 1 < caption.size()) {
            ++i;
        }
        out += caption[i];
    }
    return QString::fromStdWString(out);
}

}  // namespace view
