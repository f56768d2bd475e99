/*
 * Works out caret positions from a text and an offset alone, keeping no state. The functions
 * offered to other code first clamp the caret to the text, so an offset past the end counts as the
 * end.
 */
#include "EditCaret.h"

#include <algorithm>

namespace {

// Where the line holding `at` starts, and ends (before its line break).
size_t LineStart(const std::wstring& text, size_t at) {
    // At offset 0 there is nothing to search, and at - 1 would wrap round.
    const size_t before = at == 0 ? std::wstring::npos : text.find_last_of(L"\r\n", at - 1);
    return before == std::wstring::npos ? 0 : before + 1;
}

size_t LineEnd(const std::wstring& text, size_t at) {
    // Without a further break the search gives npos, the largest value, so the minimum is the end
    // of the text.
    return std::min(text.find_first_of(L"\r\n", at), text.size());
}

// Answers 1 for an ordinary character too, which lets CaretStep use it at any offset inside the
// text.
size_t BreakLength(const std::wstring& text, size_t at) {
    return text.compare(at, 2, L"\r\n") == 0 ? 2 : 1;
}

bool IsBreak(wchar_t c) { return c == L'\r' || c == L'\n'; }
bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

}  // namespace

size_t CaretStep(const std::wstring& text, size_t caret, int direction) {
    caret = std::min(caret, text.size());
    if (direction < 0) {
        if (caret == 0) {
            return 0;
        }
        return caret >= 2 && text.compare(caret - 2, 2, L"\r\n") == 0 ? caret - 2 : caret - 1;
    }
    if (caret == text.size()) {
        return caret;
    }
    return caret + BreakLength(text, caret);
}

size_t WordStep(const std::wstring& text, size_t caret, int direction) {
    caret = std::min(caret, text.size());
    if (direction < 0) {
        if (caret > 0 && IsBreak(text[caret - 1])) {
            return CaretStep(text, caret, -1);
        }
        // Blanks go first, then the word before them: in "ab  cd" the caret goes from 4 to 2 and
        // on to 0. Both loops stop at a line break.
        while (caret > 0 && IsBlank(text[caret - 1])) {
            --caret;
        }
        while (caret > 0 && !IsBlank(text[caret - 1]) && !IsBreak(text[caret - 1])) {
            --caret;
        }
        return caret;
    }
    if (caret < text.size() && IsBreak(text[caret])) {
        return CaretStep(text, caret, 1);
    }
    while (caret < text.size() && !IsBlank(text[caret]) && !IsBreak(text[caret])) {
        ++caret;
    }
    while (caret < text.size() && IsBlank(text[caret])) {
        ++caret;
    }
    return caret;
}

size_t CaretAfterKey(const std::wstring& text, size_t caret, bool multiLine, Key key) {
    caret = std::min(caret, text.size());
    const size_t start = LineStart(text, caret);
    const size_t end = LineEnd(text, caret);
    switch (key) {
        case Key::Home:
        case Key::ShiftHome:
            return multiLine ? start : 0;
        case Key::End:
        case Key::ShiftEnd:
            return multiLine ? end : text.size();
        case Key::Down:
            if (!multiLine || end == text.size()) {
                return caret;
            } else {
                // In "abcd\r\nxy" with the caret at 3, the next line starts at 6; column 3 would
                // be 9, so the line's end at 8 is taken.
                const size_t next = end + BreakLength(text, end);
                return std::min(next + (caret - start), LineEnd(text, next));
            }
        case Key::Up:
            if (!multiLine || start == 0) {
                return caret;
            } else {
                // The whole break must be stepped over. From "xy" in "abcd\r\nxy" the search
                // starts at 4; starting at 5 would find an empty line between "\r" and "\n".
                const bool crlf = start >= 2 && BreakLength(text, start - 2) == 2;
                const size_t previous = LineStart(text, start - (crlf ? 2 : 1));
                return std::min(previous + (caret - start), LineEnd(text, previous));
            }
        default:
            return caret;
    }
}
