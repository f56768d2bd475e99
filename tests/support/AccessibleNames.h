// What a screen reader would call the controls of a window on top: each control a person can
// focus or press has a name, and no two of them in the window share one and a role (a reader
// says both: a check box and the path box it governs may share "Your e-mail folder:").
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <string>

#include "platform/afx/Accessibility.h"
#include "platform/afx/Navigation.h"
#include "platform/win32/DriveNamespace.h"

// The names of the shown controls of the window and of its shown page, by control id.
inline std::map<int, std::wstring> AccessibleNames(HWND window) {
    std::map<int, std::wstring> names;
    std::map<int, AccessibleRole> roles;
    const HWND page = ShownPage(window);
    for (HWND control : ControlOrder(window)) {
        const bool own = control->parent == window || control->parent == page;
        const auto focusable = RowOf(control).focusable;
        // The preview and its marks are pictures whose templates give them no name; the tabs
        // are heard as the current tab, whose name is its text.
        if (!own || !IsWindowVisible(control) || focusable == nullptr || !focusable(control) ||
            AccessibleRoleOf(control) == AccessibleRole::Graphic ||
            IsKind(control, WindowKind::Tabs)) {
            continue;
        }
        const std::wstring name = AccessibleName(control);
        SCOPED_TRACE(control->id);
        EXPECT_FALSE(name.empty());
        const AccessibleRole role = AccessibleRoleOf(control);
        for (const auto& [id, other] : names) {
            EXPECT_FALSE(other == name && roles[id] == role)
                << win32::Narrow(name) << " names " << id << " too";
        }
        names[control->id] = name;
        roles[control->id] = role;
    }
    return names;
}

// A control of a window whose names AccessibleNames gave, and the name it must have.
struct ExpectedName {
    const std::map<int, std::wstring>* names;
    int id;
    const wchar_t* name;
};

inline void ExpectNames(std::initializer_list<ExpectedName> cases) {
    for (const ExpectedName& c : cases) {
        SCOPED_TRACE(c.id);
        ASSERT_TRUE(c.names->count(c.id));
        EXPECT_EQ(c.names->at(c.id), c.name);
    }
}
