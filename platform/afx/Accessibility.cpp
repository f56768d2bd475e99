#include "Accessibility.h"

#include <algorithm>

#include "Navigation.h"

std::wstring AccessibleName(HWND control) {
    if (!IsWindow(control) || control->parent == nullptr || !RowOf(control).namedByLabel) {
        return std::wstring();
    }
    const std::vector<HWND>& siblings = control->parent->children;
    auto at = std::find(siblings.begin(), siblings.end(), control);
    while (at != siblings.begin()) {
        HWND before = *--at;
        if (RowOf(before).isLabel && !before->text.empty()) {
            return (before->style & SS_NOPREFIX) != 0 ? before->text
                                                      : WithoutMnemonic(before->text);
        }
        if ((before->style & WS_TABSTOP) != 0) {
            break;
        }
    }
    return std::wstring();
}

AccessibleRole AccessibleRoleOf(HWND control) {
    const auto role = RowOf(control).role;
    return role != nullptr ? role(control) : AccessibleRole::Window;
}
