/*
 * Works out the name, role and message icon a screen reader is given, from each window's style,
 * text, rectangle and place among its parent's children. A name starts from the control's own text
 * or, for a field, from LabelOf, which tries child order first, then position, then the
 * surrounding group box. AccessibleName then adds the served field to a button whose name is
 * repeated. RowOf supplies the per-class facts that steer these choices. Nothing is stored between
 * calls, so each answer follows the windows as they stand.
 */
#include "Accessibility.h"

#include <algorithm>

#include "Navigation.h"

namespace {

// The style bit is trusted only on labels, because low style bits mean different things per class:
// the value of SS_NOPREFIX is ES_AUTOHSCROLL on an edit.
std::wstring Shown(HWND window) {
    return (window->style & SS_NOPREFIX) != 0 && RowOf(window).isLabel
               ? window->text
               : WithoutMnemonic(window->text);
}

// A label without text cannot name anything, so both label searches pass over it and keep looking.
bool IsNamingLabel(HWND window) { return RowOf(window).isLabel && !window->text.empty(); }

bool IsField(HWND window) { return RowOf(window).namedByLabel; }

// The label right before the field, or the check box that is the tab stop right before it.
HWND LabelBefore(HWND control) {
    // Child order decides here, not position: the walk goes backwards from the control and passes
    // windows that are neither naming labels nor tab stops.
    const std::vector<HWND>& siblings = control->parent->children;
    auto at = std::find(siblings.begin(), siblings.end(), control);
    while (at != siblings.begin()) {
        HWND before = *--at;
        if (IsNamingLabel(before)) {
            return before;
        }
        // The first tab stop ends the walk, so a field never takes the label of the field before
        // it: with label, edit A, edit B, the search from B stops at A and gives null.
        if ((before->style & WS_TABSTOP) != 0) {
            const bool governs = ButtonTypeOf(before) == ButtonType::CheckBox && !before->text.empty();
            return governs ? before : nullptr;
        }
    }
    return nullptr;
}

// A window on the row of `c`, to its left.
bool OnRowBefore(const RECT& r, const RECT& c) {
    // Rows need only overlap vertically, and touching edges count as left: a label spanning x 12
    // to 109, y 79 to 97 is before a field starting at x 114, y 79.
    return r.top < c.bottom && c.top < r.bottom && r.right <= c.left;
}

// A label on the field's row to its left, or right above it, whichever is nearest.
HWND LabelBeside(HWND control) {
    const RECT& c = control->rect;
    HWND nearest = nullptr;
    long best = 0;
    for (HWND label : control->parent->children) {
        if (!IsNamingLabel(label) || (label->style & WS_VISIBLE) == 0) {
            continue;
        }
        const RECT& l = label->rect;
        const bool sameRow = OnRowBefore(l, c);
        // Above means sharing some width with the field, with a gap no taller than the label
        // itself: an 18-high label ending at y 28 reaches a field whose top is at 46, but not one
        // at 47.
        const bool above = l.left < c.right && c.left < l.right && l.bottom <= c.top &&
                           c.top - l.bottom <= l.bottom - l.top;
        if (!sameRow && !above) {
            continue;
        }
        // Horizontal and vertical gaps compete directly as distances; on a tie the earlier child
        // stays, since only a smaller distance replaces it.
        const long distance = sameRow ? c.left - l.right : c.top - l.bottom;
        if (nearest == nullptr || distance < best) {
            nearest = label;
            best = distance;
        }
    }
    return nearest;
}

// Edges are inclusive, so a rectangle equal to the outer one counts as held.
bool Holds(const RECT& outer, const RECT& inner) {
    return outer.left <= inner.left && outer.top <= inner.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

long Area(const RECT& r) { return (r.right - r.left) * (r.bottom - r.top); }

// The one text box of its page or dialog is named by that window's caption.
bool IsOnlyTextBox(HWND control) {
    if (!RowOf(control).typable) {
        return false;
    }
    // The count includes the control itself, so 1 means it has no typable sibling.
    return std::count_if(control->parent->children.begin(), control->parent->children.end(),
                         [](HWND sibling) { return RowOf(sibling).typable; }) == 1;
}

// The name before any served field is added. The order of cases matters: tabs, pages and
// selectable values are settled before the general split between fields and windows that show
// their own text.
std::wstring OwnName(HWND control) {
    if (IsKind(control, WindowKind::Tabs)) {
        return std::wstring();  // a reader names the tab that takes the focus, as a tab bar
    }
    if (const int tab = TabOfPage(control); tab >= 0) {
        return WithoutMnemonic(TabsOf(control->parent)->items[static_cast<size_t>(tab)]);
    }
    // A value a person can focus says which it is: its caption before it, then the value.
    if (const auto selectable = RowOf(control).selectable; selectable != nullptr && selectable(control)) {
        // A caption "Title :" before the value "sample.jpg" gives "Title : sample.jpg"; an empty
        // value leaves the caption alone, without a trailing space.
        HWND caption = LabelBefore(control);
        return caption != nullptr ? Shown(caption) + (control->text.empty() ? L"" : L" " + control->text)
                                  : control->text;
    }
    if (!IsField(control)) {
        return Shown(control);
    }
    if (HWND label = LabelOf(control); label != nullptr) {
        return Shown(label);
    }
    return IsOnlyTextBox(control) ? control->parent->text : std::wstring();
}

// A field's name as a prefix: "Author :" becomes "Author".
std::wstring FieldWord(const std::wstring& name) {
    // Only trailing spaces and colons go; a name made of nothing else becomes empty, which leaves
    // the button without a prefix.
    const size_t end = name.find_last_not_of(L" :");
    return end == std::wstring::npos ? std::wstring() : name.substr(0, end + 1);
}

// The field a button serves: the nearest on its row to its left, else the one before it.
HWND FieldServed(HWND control) {
    // Every candidate ends at or before the button's left edge, so the largest right edge is the
    // nearest field.
    const RECT& c = control->rect;
    HWND nearest = nullptr;
    for (HWND field : control->parent->children) {
        if (IsField(field) && OnRowBefore(field->rect, c) &&
            (nearest == nullptr || field->rect.right > nearest->rect.right)) {
            nearest = field;
        }
    }
    if (nearest != nullptr) {
        return nearest;
    }
    // With no field on the row, child order decides, and unlike LabelBefore this walk does not
    // stop at other tab stops.
    const std::vector<HWND>& siblings = control->parent->children;
    auto at = std::find(siblings.begin(), siblings.end(), control);
    while (at != siblings.begin()) {
        if (HWND before = *--at; IsField(before)) {
            return before;
        }
    }
    return nullptr;
}

}  // namespace

HWND LabelOf(HWND control) {
    if (!IsWindow(control) || control->parent == nullptr || !IsField(control)) {
        return nullptr;
    }
    // Child order outranks geometry, so a label further away on screen still wins if it directly
    // precedes the field.
    if (HWND label = LabelBefore(control); label != nullptr) {
        return label;
    }
    if (HWND label = LabelBeside(control); label != nullptr) {
        return label;
    }
    return GroupOf(control);
}

HWND GroupOf(HWND control) {
    if (!IsWindow(control) || control->parent == nullptr) {
        return nullptr;
    }
    // Only siblings are candidates, never the control itself. With nested frames the smallest area
    // picks the innermost; equal areas keep the earlier child.
    HWND group = nullptr;
    for (HWND box : control->parent->children) {
        if (box != control && ButtonTypeOf(box) == ButtonType::GroupBox &&
            Holds(box->rect, control->rect) &&
            (group == nullptr || Area(box->rect) < Area(group->rect))) {
            group = box;
        }
    }
    return group;
}

std::wstring AccessibleName(HWND control) {
    if (!IsWindow(control) || control->parent == nullptr) {
        // A window without a parent gives its text unchanged, "&" included; an invalid handle
        // gives an empty name.
        return IsWindow(control) ? control->text : std::wstring();
    }
    const std::wstring name = OwnName(control);
    const auto clickable = RowOf(control).clickable;
    if (name.empty() || clickable == nullptr || !clickable(control)) {
        return name;  // a label or a value reads as it is; a field has its label's name
    }
    const auto& siblings = control->parent->children;
    // Comparing the clickable functions limits the match to siblings of the same sort, so a label
    // or field with equal text does not make a button count as repeated.
    const bool repeated = std::any_of(siblings.begin(), siblings.end(), [&](HWND other) {
        return other != control && RowOf(other).clickable == clickable && OwnName(other) == name;
    });
    HWND field = repeated ? FieldServed(control) : nullptr;
    // A unique button such as "OK" skips this. For a repeated "+/-" after "Author :", the field's
    // name is cut to "Author" and the result is "Author: +/-".
    const std::wstring served = field != nullptr ? FieldWord(OwnName(field)) : std::wstring();
    return served.empty() ? name : served + L": " + name;
}

AccessibleRole AccessibleRoleOf(HWND control) {
    const auto role = RowOf(control).role;
    return role != nullptr ? role(control) : AccessibleRole::Window;
}

MessageIcon MessageIconOf(HWND window) {
    // Must come before the style is read, since the same bits mean something else on other
    // windows.
    if (!IsKind(window, WindowKind::MessageBox)) {
        return MessageIcon::None;
    }
    // The masked bits form one number, not separate flags: MB_ICONEXCLAMATION (0x30) contains the
    // bits of both MB_ICONHAND (0x10) and MB_ICONQUESTION (0x20), so testing single bits would
    // confuse them.
    switch (window->style & MB_ICONMASK) {
        case MB_ICONHAND:
            return MessageIcon::Error;
        case MB_ICONQUESTION:
            return MessageIcon::Question;
        case MB_ICONEXCLAMATION:
            return MessageIcon::Warning;
        case MB_ICONINFORMATION:
            return MessageIcon::Information;
        default:
            return MessageIcon::None;
    }
}

std::wstring MessageIconName(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::None:
            return std::wstring();
        case MessageIcon::Error:
            return L"Error";
        case MessageIcon::Question:
            return L"Question";
        case MessageIcon::Warning:
            return L"Warning";
        case MessageIcon::Information:
            return L"Information";
    }
    // Reached only by a value outside the enumerators; without a default case, a compiler can warn
    // when a new icon has no name.
    return std::wstring();
}
