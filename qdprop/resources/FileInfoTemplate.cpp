#include "Templates.h"
#include "platform/win32/WinUser.h"

namespace {

constexpr DWORD kLabel = SS_CENTERIMAGE;
constexpr DWORD kField = ES_READONLY | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
constexpr DWORD kMemo =
    ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | WS_VSCROLL | WS_BORDER | WS_TABSTOP;
constexpr bool kHidden = true;

constexpr ControlTemplate kControls[] = {
    {1014, ControlKind::Static, L"Title :", 8, 8, 65, 12, kLabel},
    {1019, ControlKind::Edit, L"", 76, 8, 194, 14, kField},
    {1015, ControlKind::Static, L"Author :", 8, 53, 65, 12, kLabel},
    {1020, ControlKind::Edit, L"", 76, 53, 177, 14, kField},
    {1031, ControlKind::PushButton, L"+/-", 255, 53, 15, 14, WS_TABSTOP},
    {1016, ControlKind::Static, L"Keywords :", 8, 74, 65, 12, kLabel},
    {1021, ControlKind::Edit, L"", 76, 74, 177, 14, kField},
    {1032, ControlKind::PushButton, L"+/-", 255, 74, 15, 14, WS_TABSTOP},
    {1018, ControlKind::Static, L"Memo :", 8, 97, 65, 12, 0},
    {1023, ControlKind::Edit, L"", 75, 98, 194, 57, kMemo},
    {1017, ControlKind::Static, L"Creation Date :", 8, 132, 65, 12, 0, kHidden},
    {1022, ControlKind::DateTimePicker, L"DateTimePicker1", 82, 137, 194, 14,
     DTS_SHORTDATEFORMAT | DTS_RIGHTALIGN | WS_TABSTOP, kHidden},
    {1024, ControlKind::GroupBox, L"Voice Memo", 9, 162, 260, 53, 0},
    {1050, ControlKind::Static, L"Voice information", 40, 174, 206, 16, kLabel},
    {1025, ControlKind::PushButton, L"Add", 19, 185, 58, 16, WS_TABSTOP},
    {1028, ControlKind::PushButton, L"Record", 81, 185, 58, 16, WS_TABSTOP},
    {1027, ControlKind::PushButton, L"Play", 143, 185, 58, 16, WS_TABSTOP},
    {1026, ControlKind::PushButton, L"Delete", 206, 185, 58, 16, WS_TABSTOP},
    {1030, ControlKind::CheckBox, L"Check1", 11, 225, 107, 11, WS_TABSTOP},
    {1029, ControlKind::Static, L"Read Only", 73, 225, 116, 11, kLabel},
    {1033, ControlKind::Static, L"Category Type :", 9, 29, 65, 12, kLabel},
    {1034, ControlKind::Edit, L"", 77, 29, 191, 14, kField},
};

}  // namespace

const DialogTemplate kFileInfoTemplate = {
    IDD_FILE_INFO, L"Information", 281, 268, true, L"MS Sans Serif", 8, kControls};
