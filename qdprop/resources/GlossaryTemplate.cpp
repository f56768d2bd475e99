/*
 * Describes the keyword dialog as constant data: a table of controls and the template record that
 * refers to it.
 */
#include "Templates.h"
#include "platform/win32/WinUser.h"

namespace {

using namespace qdprop::ids::glossary;

// The group box spans y 7 to 154 (7 + 147), so it encloses the list and its edit row, while OK and
// Cancel start below it at 161. Remove starts disabled and needs code to enable it.
constexpr ControlTemplate kControls[] = {
    {IDC_NAME_LABEL, ControlKind::Static, L"Name", 22, 121, 103, 8, SS_CENTERIMAGE},
    {IDC_NAME, ControlKind::Edit, L"", 22, 134, 102, 14, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
    {IDC_ADD, ControlKind::PushButton, L"Add", 127, 134, 56, 14, WS_TABSTOP},
    {IDC_REMOVE, ControlKind::PushButton, L"Remove", 185, 134, 56, 14, WS_TABSTOP | WS_DISABLED},
    {IDCANCEL, ControlKind::PushButton, L"Cancel", 197, 161, 44, 14, WS_TABSTOP},
    {IDOK, ControlKind::DefPushButton, L"OK", 149, 161, 44, 14, WS_TABSTOP},
    {IDC_GROUP, ControlKind::GroupBox, L"Author", 13, 7, 235, 147, 0},
    {IDC_NAMES, ControlKind::ListBox, L"", 22, 24, 221, 92,
     LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP},
};

}  // namespace

const DialogTemplate kGlossaryTemplate = {
    IDD_GLOSSARY, L"Add/Remove Keywords", 256, 182, false, L"MS Sans Serif", 8, kControls};
