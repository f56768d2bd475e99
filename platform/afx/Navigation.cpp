/*
 * Works out how the keyboard reaches the controls of a window. ControlOrder flattens the window
 * and its pages into one list, which both the tab stop search and the access keys walk. What a
 * control can do comes from its class's row. Access keys are not stored: each question about one
 * assigns letters afresh for the whole top-level window, so the answer follows the captions and
 * the visibility of that moment.
 */
#include "Navigation.h"

#include <cwctype>
#include <optional>
#include <utility>

#include "WindowClasses.h"

std::vector<HWND> ControlOrder(HWND top) {
    std::vector<HWND> order;
    if (!IsWindow(top)) {
        return order;
    }
    bool pagesAdded = false;
    // Adds the controls of all pages, shown or not; callers filter by visibility. They belong
    // right after the tabs: children Tabs, page, OK give Tabs, the page's controls, OK.
    const auto addPages = [&] {
        for (HWND page : top->children) {
            if (IsPage(page)) {
                order.insert(order.end(), page->children.begin(), page->children.end());
            }
        }
        pagesAdded = true;
    };
    for (HWND child : top->children) {
        if (IsPage(child)) {
            continue;
        }
        order.push_back(child);
        if (IsKind(child, WindowKind::Tabs)) {
            addPages();
        }
    }
    // Without a tabs control the pages' controls go to the end, so they are not lost.
    if (!pagesAdded) {
        addPages();
    }
    return order;
}

bool TakesFocus(HWND control) {
    const auto focusable = RowOf(control).focusable;
    return IsWindow(control) && focusable != nullptr && focusable(control);
}

bool IsTabStop(HWND control) {
    return TakesFocus(control) && (control->style & WS_TABSTOP) != 0 &&
           IsWindowVisible(control) && IsWindowEnabled(control);
}

// Looks at direct children only, so controls inside a page are not found unless the page itself is
// passed.
HWND FirstTabStop(HWND window) {
    if (!IsWindow(window)) {
        return nullptr;
    }
    for (HWND child : window->children) {
        if (IsTabStop(child)) {
            return child;
        }
    }
    return nullptr;
}

HWND NextTabStop(HWND top, HWND from, bool backward) {
    const std::vector<HWND> order = ControlOrder(top);
    const int count = static_cast<int>(order.size());
    // If `from` is not in the order, the search starts just outside it: forward tries index 0
    // first, backward the last one.
    int at = backward ? count : -1;
    for (int i = 0; i < count; ++i) {
        if (order[static_cast<size_t>(i)] == from) {
            at = i;
        }
    }
    const int step = backward ? -1 : 1;
    for (int k = 1; k <= count; ++k) {
        // Adding count keeps the index positive when stepping back: from 0 of 4, -1 % 4 is -1,
        // which becomes 3. The last round comes back to `from`, so a lone tab stop is its own
        // successor.
        const int i = ((at + step * k) % count + count) % count;
        if (IsTabStop(order[static_cast<size_t>(i)])) {
            return order[static_cast<size_t>(i)];
        }
    }
    return nullptr;
}

// Returns the marked letter in upper case, or 0: "Save && E&xit" gives X. An "&" at the very end
// marks nothing.
wchar_t MnemonicOf(const std::wstring& text) {
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != L'&') {
            continue;
        }
        if (text[i + 1] != L'&') {
            return static_cast<wchar_t>(std::towupper(static_cast<wint_t>(text[i + 1])));
        }
        ++i;  // "&&" underlines nothing
    }
    return 0;
}

std::wstring WithoutMnemonic(const std::wstring& text) {
    std::wstring shown;
    for (size_t i = 0; i < text.size(); ++i) {
        // Skips the marker and copies what follows it, so "&&" shows as one "&"; a lone "&" at the
        // end is kept.
        if (text[i] == L'&' && i + 1 < text.size()) {
            ++i;
        }
        shown += text[i];
    }
    return shown;
}

namespace {

struct AccessKey {
    wchar_t letter = 0;
    size_t at = 0;  // where it stands in the shown text
};

// Expects an upper-case character; letters outside A to Z get no access key.
bool IsKeyLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9'); }

wchar_t Upper(wchar_t c) { return static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c))); }

// The shown controls of the window and of its shown page, in tab order: a letter is never
// spent on a control a person cannot see.
std::vector<HWND> AccessKeyScope(HWND top) {
    const HWND page = ShownPage(top);
    std::vector<HWND> scope;
    for (HWND control : ControlOrder(top)) {
        if ((control->parent == top || control->parent == page) && IsWindowVisible(control)) {
            scope.push_back(control);
        }
    }
    return scope;
}

// A control that takes the focus but is not clicked, which is what a label's letter can lead to.
bool IsField(HWND control) {
    const auto clickable = RowOf(control).clickable;
    return TakesFocus(control) && (clickable == nullptr || !clickable(control));
}

// Buttons of every kind, and a label only where a field follows it.
bool TakesAccessKey(const std::vector<HWND>& scope, size_t i) {
    HWND control = scope[i];
    const WindowClassRow& row = RowOf(control);
    if (row.caption == nullptr || !row.caption(control)) {
        return false;
    }
    // The scope holds shown controls only, so a hidden control between a label and its field does
    // not part them.
    return !row.isLabel || (i + 1 < scope.size() && IsField(scope[i + 1]));
}

// Where the "&" marker of a caption puts its letter in the shown text, if it marks one.
std::optional<size_t> MarkedAt(const std::wstring& text) {
    // Counts shown characters while i walks the raw text: in "A&&B&C" the marker at raw index 4
    // gives 3, the place of C in "A&BC".
    size_t shown = 0;
    for (size_t i = 0; i < text.size(); ++i, ++shown) {
        if (text[i] != L'&' || i + 1 >= text.size()) {
            continue;
        }
        if (text[i + 1] != L'&') {
            return shown;
        }
        ++i;
    }
    return std::nullopt;
}

// Gives each caption at most one letter and no letter twice. Marked letters go first, then word
// starts, then any character that can be a key, and last a swap between captions. Within a pass,
// earlier controls in tab order win. A caption may still end with letter 0.
std::vector<std::pair<HWND, AccessKey>> AccessKeys(HWND top) {
    const std::vector<HWND> scope = AccessKeyScope(top);
    std::vector<std::pair<HWND, AccessKey>> keys;
    for (size_t i = 0; i < scope.size(); ++i) {
        if (TakesAccessKey(scope, i)) {
            keys.emplace_back(scope[i], AccessKey{});
        }
    }
    std::wstring taken;
    // Changes `key` and `taken` only on success, so a caller can try one place after another.
    const auto take = [&](AccessKey& key, const std::wstring& shown, size_t at) {
        const wchar_t letter = Upper(shown[at]);
        if (!IsKeyLetter(letter) || taken.find(letter) != std::wstring::npos) {
            return false;
        }
        taken += letter;
        key = {letter, at};
        return true;
    };
    // Each pass gives letters only to captions the passes before left without one.
    const auto pass = [&](auto&& candidates) {
        for (auto& [control, key] : keys) {
            if (key.letter != 0) {
                continue;
            }
            const std::wstring shown = WithoutMnemonic(control->text);
            for (size_t at : candidates(control->text, shown)) {
                if (take(key, shown, at)) {
                    break;
                }
            }
        }
    };
    pass([](const std::wstring& text, const std::wstring&) {
        const std::optional<size_t> at = MarkedAt(text);
        return at ? std::vector<size_t>{*at} : std::vector<size_t>{};
    });
    // Word starts are places whose previous character is no key letter: "Save As" offers 0 and 5.
    pass([](const std::wstring&, const std::wstring& shown) {
        std::vector<size_t> starts;
        for (size_t i = 0; i < shown.size(); ++i) {
            if (i == 0 || !IsKeyLetter(Upper(shown[i - 1]))) {
                starts.push_back(i);
            }
        }
        return starts;
    });
    const auto anyLetter = [](const std::wstring&, const std::wstring& shown) {
        std::vector<size_t> all(shown.size());
        for (size_t i = 0; i < all.size(); ++i) {
            all[i] = i;
        }
        return all;
    };
    pass(anyLetter);
    // A caption still without one takes a letter from a caption that can move to a free one of
    // its own (the letter a text marks stays where it is).
    for (auto& [control, key] : keys) {
        if (key.letter != 0) {
            continue;
        }
        const std::wstring shown = WithoutMnemonic(control->text);
        // For example, "AB" holds A and a later "A" has nothing: "AB" moves to B and "A" gets its
        // letter.
        for (size_t at = 0; at < shown.size() && key.letter == 0; ++at) {
            for (auto& [holder, held] : keys) {
                if (held.letter != Upper(shown[at]) || MarkedAt(holder->text)) {
                    continue;
                }
                const std::wstring other = WithoutMnemonic(holder->text);
                for (size_t to : anyLetter(holder->text, other)) {
                    // Saved first because take overwrites `held`. The old letter stays in `taken`
                    // during the search, so the holder cannot pick it again, and is released only
                    // once the move has succeeded.
                    const wchar_t letter = held.letter;
                    if (take(held, other, to)) {
                        taken.erase(taken.find(letter), 1);
                        take(key, shown, at);
                        break;
                    }
                }
                // A letter has one holder, so no other caption needs a look, whether or not this
                // one could move.
                break;
            }
        }
    }
    return keys;
}

std::optional<AccessKey> AccessKeyFor(HWND control) {
    if (!IsWindow(control)) {
        return std::nullopt;
    }
    // Letters depend on the neighbours' captions, so the whole window is assigned to answer for
    // one control.
    for (const auto& [c, key] : AccessKeys(TopLevelOf(control))) {
        if (c == control && key.letter != 0) {
            return key;
        }
    }
    return std::nullopt;
}

}  // namespace

wchar_t AccessKeyOf(HWND control) {
    const std::optional<AccessKey> key = AccessKeyFor(control);
    return key ? key->letter : 0;
}

// Rebuilds the caption with the marker at the assigned letter, wherever the text had it. Literal
// "&" are doubled again: shown "A&B" with its key at 2 becomes "A&&&B".
std::wstring CaptionWithAccessKey(HWND control) {
    if (!IsWindow(control)) {
        return std::wstring();
    }
    const std::optional<AccessKey> key = AccessKeyFor(control);
    const std::wstring shown = WithoutMnemonic(control->text);
    std::wstring marked;
    for (size_t i = 0; i < shown.size(); ++i) {
        if (key && key->at == i) {
            marked += L'&';
        }
        marked += shown[i];
        if (shown[i] == L'&') {
            marked += L'&';
        }
    }
    return marked;
}
