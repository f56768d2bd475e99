#include "Navigation.h"

#include <cwctype>

#include "WindowClasses.h"

std::vector<HWND> ControlOrder(HWND top) {
    std::vector<HWND> order;
    if (!IsWindow(top)) {
        return order;
    }
    bool pagesAdded = false;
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
    if (!pagesAdded) {
        addPages();
    }
    return order;
}

bool IsTabStop(HWND control) {
    const auto focusable = RowOf(control).focusable;
    return IsWindow(control) && (control->style & WS_TABSTOP) != 0 && focusable != nullptr &&
           focusable(control) && IsWindowVisible(control) && IsWindowEnabled(control);
}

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
    int at = backward ? count : -1;
    for (int i = 0; i < count; ++i) {
        if (order[static_cast<size_t>(i)] == from) {
            at = i;
        }
    }
    const int step = backward ? -1 : 1;
    for (int k = 1; k <= count; ++k) {
        const int i = ((at + step * k) % count + count) % count;
        if (IsTabStop(order[static_cast<size_t>(i)])) {
            return order[static_cast<size_t>(i)];
        }
    }
    return nullptr;
}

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
        if (text[i] == L'&' && i + 1 < text.size()) {
            ++i;
        }
        shown += text[i];
    }
    return shown;
}
