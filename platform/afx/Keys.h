// The keys a person presses on a window, as the model takes them. Which control takes a key
// and what it does is its class's row (WindowClasses.h); the dialog's own keys (Enter, Tab,
// Escape) are the window operator's.
#pragma once

// The dialog's keys:
//   Enter     the focused push button, else the default button; in a multi-line edit whose
//             style has ES_WANTRETURN a line break ("\r\n") at the caret
//   CtrlEnter a line break in any multi-line edit; elsewhere as Enter
//   Tab, ShiftTab  the next (previous) tab stop, wrapping round; an edit reached so has its
//             whole text selected
//   Escape    Cancel (IDCANCEL; a message box with only OK answers OK)
//   Space     a click on the focused button or check box; a space typed in an edit
// A property sheet's, wherever its focus is:
//   CtrlTab, CtrlPageDown  the next page; CtrlShiftTab, CtrlPageUp the previous (both wrap
//             round), as the tabs would show it
// The sheet's tabs', while they have the focus: Left, Right the previous and next page (not
//   past the ends), Home, End the first and last
// A list's and a combo box's:
//   Up, Down, Home, End  the previous, next, first, last item (as a person's selection: the
//             parent hears LBN_SELCHANGE / CBN_SELCHANGE)
//   AltDown   a combo box opens its list (where a view shows one); Escape or Enter closes it
// A tree's (TreeControl.h): Up, Down, Home, End move the selection over the shown items, Left
//   and Right fold and open, Enter opens a folded item, F2 edits the selected item's text; in
//   that edit Enter keeps the text and Escape the old one
// An edit's, as the system's edit control takes them (a "\r\n" pair is one step):
//   Home, End the start and end of the caret's line; Up, Down in a multi-line edit the line
//             above and below; Left, Right one step, or to that end of a selection
//   ShiftLeft, ShiftRight, ShiftHome, ShiftEnd  move the caret and keep the anchor: select
//   CtrlLeft, CtrlRight  the start of the word before, of the next word
//   Backspace, Delete  the selection, else the step before (after) the caret
//   CtrlA     select all; CtrlC copy the selection to the desktop's clipboard, CtrlX cut it,
//             CtrlV paste over the selection (a single-line edit takes the first line)
// A read-only edit takes the moving, selecting and copying keys and ignores the others.
enum class Key {
    Enter,
    CtrlEnter,
    Tab,
    ShiftTab,
    Escape,
    Space,
    Up,
    Down,
    Home,
    End,
    Left,
    Right,
    ShiftLeft,
    ShiftRight,
    ShiftHome,
    ShiftEnd,
    CtrlLeft,
    CtrlRight,
    Backspace,
    Delete,
    CtrlA,
    CtrlC,
    CtrlX,
    CtrlV,
    AltDown,
    CtrlTab,
    CtrlShiftTab,
    CtrlPageDown,
    CtrlPageUp,
    F2,
};
