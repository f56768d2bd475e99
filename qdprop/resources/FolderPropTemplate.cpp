#include "Templates.h"
#include "platform/win32/WinUser.h"

namespace {

constexpr DWORD kLabel = SS_CENTERIMAGE;
constexpr DWORD kField = ES_READONLY | WS_BORDER | WS_TABSTOP;
constexpr ControlTemplate kControls[] = {
    {1, ControlKind::PushButton, L"OK", 77, 172, 46, 15, WS_TABSTOP},
    {2, ControlKind::PushButton, L"Cancel", 174, 172, 46, 15, WS_TABSTOP},
    {1006, ControlKind::Static, L"Title:", 7, 10, 58, 15, kLabel},
    {1002, ControlKind::Edit, L"", 79, 10, 184, 15, kField},
    {1008, ControlKind::Static, L"Author:", 7, 35, 58, 15, kLabel},
    {1003, ControlKind::Edit, L"", 79, 35, 167, 15, kField},
    {1012, ControlKind::PushButton, L"+/-", 248, 35, 15, 15, WS_TABSTOP},
    {1007, ControlKind::Static, L"Keywords:", 7, 60, 58, 15, kLabel},
    {1004, ControlKind::Edit, L"", 79, 60, 167, 15, kField},
    {1011, ControlKind::PushButton, L"+/-", 248, 60, 15, 15, WS_TABSTOP},
    {1010, ControlKind::Static, L"Memo:", 7, 82, 58, 15, kLabel},
    {1005, ControlKind::Edit, L"", 79, 84, 184, 51,
     ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | WS_VSCROLL | WS_BORDER | WS_TABSTOP},
    {1009, ControlKind::Static, L"Date:", 7, 166, 58, 15, 0, true},
    {1001, ControlKind::DateTimePicker, L"", 79, 167, 184, 15, DTS_RIGHTALIGN | WS_TABSTOP, true},
    {1054, ControlKind::CheckBox, L"Set this folder as an Inbox", 7, 147, 196, 11, WS_TABSTOP},
    {1055, ControlKind::PushButton, L"Settings...", 209, 146, 54, 15, WS_TABSTOP},
};

}  // namespace

const DialogTemplate kFolderPropTemplate = {IDD_FOLDER_PROP, L"Folder Property", 270, 198,
                                            false,           L"MS Sans Serif",   8,   kControls};
