#include "Templates.h"
#include "platform/win32/WinUser.h"

namespace {

constexpr int kNoId = -1;  // the separator line has no id of its own
constexpr ControlTemplate kControls[] = {
    {1, ControlKind::DefPushButton, L"OK", 50, 133, 50, 15, WS_TABSTOP},
    {2, ControlKind::PushButton, L"Cancel", 160, 133, 50, 15, WS_TABSTOP},
    {1056, ControlKind::CheckBox, L"Your e-mail folder:", 12, 21, 234, 13, WS_TABSTOP},
    {1057, ControlKind::Edit, L"", 24, 38, 169, 14, ES_READONLY | WS_BORDER | WS_TABSTOP},
    {1058, ControlKind::CheckBox, L"Fax folder or a special folder:", 12, 55, 234, 13, WS_TABSTOP},
    {1059, ControlKind::Edit, L"", 24, 73, 169, 14, ES_READONLY | WS_BORDER | WS_TABSTOP},
    {1060, ControlKind::PushButton, L"Browser...", 194, 38, 63, 14, WS_TABSTOP},
    {1061, ControlKind::PushButton, L"Browser...", 194, 73, 63, 14, WS_TABSTOP},
    {1062, ControlKind::Static, L"Bring incoming documents to this inbox from", 12, 7, 234, 13, 0},
    {kNoId, ControlKind::Static, L"", 7, 98, 246, 1, SS_SUNKEN},
    {1065, ControlKind::CheckBox,
     L"Apply From Classification after bringing documents to this inbox", 24, 107, 222, 16,
     BS_MULTILINE | WS_TABSTOP},
};

}  // namespace

const DialogTemplate kInboxSetTemplate = {IDD_INBOX_SET, L"Inbox Settings", 260, 160,
                                          false,         L"MS Sans Serif",  8,   kControls};
