#include "Accessibility.h"

#include <algorithm>

#include "Navigation.h"

std::wstring AccessibleName(HWND control) {
    if (!IsWindow(control) || control->parent == nullptr ||
        !(control->cls == WindowClass::Edit || control->cls == WindowClass::ListBox ||
          control->cls == WindowClass::ComboBox)) {
        return std::wstring();
    }
    const std::vector<HWND>& siblings = control->parent->children;
    auto at = std::find(siblings.begin(), siblings.end(), control);
    while (at != siblings.begin()) {
        HWND before = *--at;
        if (before->cls == WindowClass::Static && !before->text.empty()) {
            return (before->style & SS_NOPREFIX) != 0 ? before->text
                                                      : WithoutMnemonic(before->text);
        }
        if ((before->style & WS_TABSTOP) != 0) {
            break;
        }
    }
    return std::wstring();
}
