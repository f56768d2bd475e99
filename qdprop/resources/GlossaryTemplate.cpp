#include "Templates.h"
#include "platform/win32/WinUser.h"

namespace {

constexpr ControlTemplate kControls[] = {
    {1055, ControlKind::Static, L"Name", 22, 121, 103, 8, SS_CENTERIMAGE},
    {1059, ControlKind::Edit, L"", 22, 134, 102, 14, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
    {1056, ControlKind::PushButton, L"Add", 127, 134, 56, 14, WS_TABSTOP},
    {1057, ControlKind::PushButton, L"Remove", 185, 134, 56, 14, WS_TABSTOP | WS_DISABLED},
    {2, ControlKind::PushButton, L"Cancel", 197, 161, 44, 14, WS_TABSTOP},
    {1, ControlKind::DefPushButton, L"OK", 149, 161, 44, 14, WS_TABSTOP},
    {1060, ControlKind::GroupBox, L"Author", 13, 7, 235, 147, 0},
    {1058, ControlKind::ListBox, L"", 22, 24, 221, 92,
     LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP},
};

}  // namespace

const DialogTemplate kGlossaryTemplate = {
    IDD_GLOSSARY, L"Add/Remove Keywords", 256, 182, false, L"MS Sans Serif", 8, kControls};
