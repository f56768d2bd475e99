// The registry of window classes: one row per WindowClass says what the class is (its Windows
// name, its window procedure), what a person's actions mean for its windows, what a screen
// reader calls them and what they add to a dump. The window operator, navigation,
// accessibility and the dump ask the row; nothing else tests a window's class. A new control
// class is one row here (and one in a view's widget table).
#pragma once

#include <string>

#include "ButtonControl.h"
#include "Keys.h"
#include "WindowModel.h"

// What a window is to the windows around it.
enum class WindowKind {
    Frame,          // a host's top-level window
    Dialog,         // a dialog, or a page inside a property sheet
    PropertySheet,  // tabs over pages, with OK, Cancel and Apply
    MessageBox,
    FileDialog,  // the open-file dialog: answered with a path
    Tabs,        // a sheet's tab control: its pages come after it in tab order
    Control,
};

enum class AccessibleRole {
    Window,
    Dialog,
    Alert,  // a message box: its caption the name, its text the description
    PageTabList,
    PageTab,  // a sheet's page: the tab of its caption, holding the page's controls
    PushButton,
    CheckBox,
    Grouping,
    Graphic,
    Label,
    EditableText,
    List,
    ComboBox,
    DateTime,
    Tree,
};

// A row names only what its class has; what it leaves out the class does not take.
struct WindowClassRow {
    WindowClass cls;
    const wchar_t* name;  // the Windows class name
    WNDPROC procedure;    // the class's own message handling
    WindowKind kind = WindowKind::Control;
    // What a person's actions mean for a window of the class; a null function means never.
    bool (*clickable)(HWND) = nullptr;       // a click, Space or Alt on its letter: BM_CLICK
    bool (*focusable)(HWND) = nullptr;       // a click into it focuses it; Tab (WS_TABSTOP) too
    bool (*caption)(HWND) = nullptr;         // Alt presses the letter its text underlines
    bool typable = false;                    // takes typed text and a selection, unless read-only
    bool (*selectable)(HWND) = nullptr;      // its text is selected and copied, never typed
    void (*select)(HWND, int) = nullptr;     // selects an item (-1: none) as a person does
    size_t (*itemCount)(HWND) = nullptr;     // the items select counts (null: its list's items)
    bool takesDate = false;                  // a person picks a date in it
    // Its own keys (Keys.h); true when it took the key. A top-level window's are asked before
    // those of its focused control (a sheet's page keys work wherever its focus is).
    bool (*key)(HWND, Key) = nullptr;
    AccessibleRole (*role)(HWND) = nullptr;  // null: a plain window
    bool namedByLabel = false;               // a screen reader names it by the label before it
    bool isLabel = false;                    // a static text that names the field after it
    // The dump: the text of the control's line (null: its window text, quoted), and the
    // class's words after the rectangle, each with a leading blank.
    std::string (*dumpText)(HWND) = nullptr;
    std::string (*dumpWords)(HWND) = nullptr;
    // Lines of its own under the control's line (a tree's items), each ending in a line break.
    std::string (*dumpLines)(HWND) = nullptr;
};

// The row of a class; every WindowClass has one.
const WindowClassRow& RowOf(WindowClass cls);
// The row of a window's class; a window that does not exist gets the frame's, which takes
// nothing.
const WindowClassRow& RowOf(HWND hwnd);

// Rules about the model's data, each written once for the operator, the dump and the view.
ButtonType ButtonTypeOf(HWND hwnd);  // Other for a window that is no button
bool IsKind(HWND hwnd, WindowKind kind);
// A dialog inside another window: a property sheet's page.
bool IsPage(HWND hwnd);
// The shown page of a property sheet, or null (for any other window too).
HWND ShownPage(HWND sheet);
// Whether the selection of an edit or of a selectable text is drawn: while it has the focus,
// as the system's edits hide theirs without it (an edit with ES_NOHIDESEL: always).
bool IsSelectionShown(HWND hwnd);
// The window of the sheet's page under tab `index` (PSM_INDEXTOHWND): null until the page is
// first shown, and for any other window.
HWND PageAt(HWND sheet, int index);
// The tab of a sheet's page (PageAt's inverse), or -1 for a window that is no page.
int TabOfPage(HWND page);
// A sheet's tab control (PSM_GETTABCONTROL), or null for any other window.
HWND TabsOf(HWND sheet);
