/*
 * Holds the table of window classes with the small functions its rows point to, and answers
 * questions about a window by looking up its row. While statics are initialised, each row's name
 * and procedure go to the window model, so that windows created later find their procedure; the
 * other columns are read through RowOf when needed. The property sheet helpers check the window's
 * kind first; PageAt and TabsOf then ask the sheet by message, while ShownPage looks through its
 * children.
 */
#include "WindowClasses.h"

#include <algorithm>
#include <cstdio>

#include "EditControl.h"
#include "JsonQuote.h"
#include "ListControl.h"
#include "SheetKeys.h"
#include "SimpleControls.h"
#include "StaticControl.h"
#include "TreeControl.h"

namespace {

bool Always(HWND) { return true; }

// --- buttons

AccessibleRole ButtonRole(HWND hwnd) {
    switch (ButtonTypeOfStyle(hwnd->style)) {
        case ButtonType::CheckBox:
            return AccessibleRole::CheckBox;
        case ButtonType::GroupBox:
            return AccessibleRole::Grouping;
        case ButtonType::OwnerDraw:
            return AccessibleRole::Graphic;
        case ButtonType::Push:
        case ButtonType::DefaultPush:
        case ButtonType::Other:
            return AccessibleRole::PushButton;
    }
    return AccessibleRole::PushButton;
}

std::string ButtonWords(HWND hwnd) {
    std::string words;
    if (hwnd->check == BST_CHECKED) {
        words += " checked";
    }
    if (ButtonTypeOfStyle(hwnd->style) == ButtonType::DefaultPush) {
        words += " default";
    }
    return words;
}

// --- edits

std::string SelectionWords(HWND hwnd) {
    // Anchor and caret at the same place mean that nothing is selected. The anchor lies after the
    // caret when a selection runs backwards, so the smaller goes first: anchor 7 and caret 3 give
    // sel=3,7.
    if (hwnd->anchor == hwnd->caret) {
        return std::string();
    }
    return " sel=" + std::to_string(std::min(hwnd->anchor, hwnd->caret)) + "," +
           std::to_string(std::max(hwnd->anchor, hwnd->caret));
}

std::string EditWords(HWND hwnd) {
    return ((hwnd->style & ES_READONLY) != 0 ? " readonly" : "") + SelectionWords(hwnd);
}

// --- statics

bool IsCaptionStatic(HWND hwnd) { return (hwnd->style & SS_NOPREFIX) == 0; }

// --- lists and combo boxes

std::string ItemWords(HWND hwnd) {
    std::string words = " items=[";
    for (size_t i = 0; i < hwnd->items.size(); ++i) {
        words += (i != 0 ? "," : "") + JsonQuote(hwnd->items[i]);
    }
    return words + "] sel=" + std::to_string(hwnd->curSel);
}

// --- date-time pickers

std::string DateText(HWND hwnd) {
    const SYSTEMTIME& t = hwnd->time;
    char buffer[32];
    // The quotes belong to the text, because the dump prints what dumpText returns without quoting
    // it again. Month and day are padded with zeros, as in "2024-03-05".
    std::snprintf(buffer, sizeof buffer, "\"%04u-%02u-%02u\"", t.wYear, t.wMonth, t.wDay);
    return buffer;
}

// Makes a fixed role into a function of the type the role column wants, for classes whose role
// does not depend on the window.
template <AccessibleRole role>
AccessibleRole Role(HWND) { return role; }

AccessibleRole DialogRole(HWND hwnd) {
    return IsPage(hwnd) ? AccessibleRole::PageTab : AccessibleRole::Dialog;
}

using R = AccessibleRole;
using W = WindowKind;

// The Frame row must stay first, since both RowOf functions fall back on kRows[0]. Four rows share
// the name #32770, so a name does not identify a class; cls does. The initialisers have to follow
// the order of the fields in WindowClassRow.
constexpr WindowClassRow kRows[] = {
    {.cls = WindowClass::Frame, .name = L"Frame", .procedure = DefWindowProcW, .kind = W::Frame},
    {.cls = WindowClass::Dialog,
     .name = L"#32770",
     .procedure = DialogProc,
     .kind = W::Dialog,
     .role = DialogRole},
    {.cls = WindowClass::PropertySheet,
     .name = L"#32770",
     .procedure = DialogProc,
     .kind = W::PropertySheet,
     .key = SheetKey,
     .role = Role<R::Dialog>},
    {.cls = WindowClass::MessageBox,
     .name = L"#32770",
     .procedure = MessageBoxProc,
     .kind = W::MessageBox,
     .role = Role<R::Alert>},
    {.cls = WindowClass::FileDialog,
     .name = L"#32770",
     .procedure = DialogProc,
     .kind = W::FileDialog,
     .role = Role<R::Dialog>},
    {.cls = WindowClass::Button,
     .name = L"Button",
     .procedure = ButtonProc,
     .clickable = IsClickableButton,
     .focusable = IsClickableButton,  // a group box only frames others
     .caption = IsCaptionButton,
     .key = ButtonKey,
     .role = ButtonRole,
     .dumpWords = ButtonWords},
    {.cls = WindowClass::Edit,
     .name = L"Edit",
     .procedure = EditProc,
     .focusable = Always,
     .typable = true,
     .key = EditKey,
     .role = Role<R::EditableText>,
     .namedByLabel = true,
     .dumpWords = EditWords},
    {.cls = WindowClass::Static,
     .name = L"Static",
     .procedure = StaticProc,
     .focusable = IsValueStatic,  // a click into a value to select it
     .caption = IsCaptionStatic,
     .selectable = IsValueStatic,
     .key = StaticKey,
     .role = Role<R::Label>,
     .isLabel = true,
     .dumpWords = SelectionWords},
    {.cls = WindowClass::ListBox,
     .name = L"ListBox",
     .procedure = ListBoxProc,
     .focusable = Always,
     .select = SelectListItem,
     .key = ListKey,
     .role = Role<R::List>,
     .namedByLabel = true,
     .dumpWords = ItemWords},
    {.cls = WindowClass::TreeView,
     .name = L"SysTreeView32",
     .procedure = TreeViewProc,
     .focusable = Always,
     .select = SelectShownTreeItem,
     .itemCount = ShownTreeItemCount,
     .key = TreeKey,
     .role = Role<R::Tree>,
     .namedByLabel = true,
     .dumpLines = TreeDumpLines},
    {.cls = WindowClass::ComboBox,
     .name = L"ComboBox",
     .procedure = ComboBoxProc,
     .focusable = Always,
     .select = SelectComboItem,
     .key = ComboKey,
     .role = Role<R::ComboBox>,
     .namedByLabel = true,
     .dumpWords = ItemWords},
    {.cls = WindowClass::DateTimePicker,
     .name = L"SysDateTimePick32",
     .procedure = DateTimeProc,
     .focusable = Always,
     .takesDate = true,
     .role = Role<R::DateTime>,
     .dumpText = DateText},
    {.cls = WindowClass::TabControl,
     .name = L"SysTabControl32",
     .procedure = TabProc,
     .kind = W::Tabs,
     .focusable = Always,
     .key = TabsKey,
     .role = Role<R::PageTabList>},
};

// The window manager learns the classes when the library loads, before any window is made.
[[maybe_unused]] const bool kRegistered = [] {
    // This may run before or after the statics of other source files: kRows is a compile-time
    // constant, and the registry it fills is created on its first use.
    for (const WindowClassRow& row : kRows) {
        RegisterWindowClass(row.cls, row.name, row.procedure);
    }
    return true;
}();

}  // namespace

const WindowClassRow& RowOf(WindowClass cls) {
    for (const WindowClassRow& row : kRows) {
        if (row.cls == cls) {
            return row;
        }
    }
    return kRows[0];
}

const WindowClassRow& RowOf(HWND hwnd) { return IsWindow(hwnd) ? RowOf(hwnd->cls) : kRows[0]; }

ButtonType ButtonTypeOf(HWND hwnd) {
    // The style bits tell a button type only for a window of class Button, so the class is tested
    // before they are read.
    return IsWindow(hwnd) && hwnd->cls == WindowClass::Button ? ButtonTypeOfStyle(hwnd->style)
                                                              : ButtonType::Other;
}

// RowOf gives a window that does not exist the frame's row, so without the IsWindow test a null
// handle would pass as a Frame.
bool IsKind(HWND hwnd, WindowKind kind) { return IsWindow(hwnd) && RowOf(hwnd).kind == kind; }

bool IsPage(HWND hwnd) { return IsKind(hwnd, WindowKind::Dialog) && hwnd->parent != nullptr; }

HWND PageAt(HWND sheet, int index) {
    if (!IsKind(sheet, WindowKind::PropertySheet)) {
        return nullptr;
    }
    return reinterpret_cast<HWND>(SendMessageW(sheet, PSM_INDEXTOHWND, static_cast<WPARAM>(index), 0));
}

int TabOfPage(HWND page) {
    if (!IsPage(page)) {
        return -1;
    }
    // A page's parent need not be a sheet; TabsOf then answers null, the loop does not start and
    // the result is -1.
    HWND tabs = TabsOf(page->parent);
    for (int i = 0; tabs != nullptr && i < static_cast<int>(tabs->items.size()); ++i) {
        // A tab whose page has not been made yet answers null, which cannot match, because page is
        // known to exist here.
        if (PageAt(page->parent, i) == page) {
            return i;
        }
    }
    return -1;
}

HWND TabsOf(HWND sheet) {
    if (!IsKind(sheet, WindowKind::PropertySheet)) {
        return nullptr;
    }
    return reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETTABCONTROL, 0, 0));
}

HWND ShownPage(HWND sheet) {
    if (!IsKind(sheet, WindowKind::PropertySheet)) {
        return nullptr;
    }
    for (HWND child : sheet->children) {
        // Only the page's own visible bit counts, so a sheet that is itself hidden still has a
        // shown page.
        if (IsPage(child) && (child->style & WS_VISIBLE) != 0) {
            return child;
        }
    }
    return nullptr;
}

bool IsSelectionShown(HWND hwnd) {
    // typable is asked first because ES_NOHIDESEL is a bit of the edit styles; in the style of
    // another class the same bit can mean something else.
    return GetFocus() == hwnd || (RowOf(hwnd).typable && (hwnd->style & ES_NOHIDESEL) != 0);
}
