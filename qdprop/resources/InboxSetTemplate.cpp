/*
 * Describes the inbox settings dialog as constant data, pairing each of two document sources with
 * a check box, a path field and a browse button.
 */
#include "Templates.h"
#include "platform/win32/WinUser.h"

namespace {

using namespace qdprop::ids::inbox;

// Both path fields are read-only, so their text has to be set by code and not by typing. Each
// field ends at x 193 (24 + 169), one unit before its button at 194; widening a field means moving
// the button too.
constexpr ControlTemplate kControls[] = {
    {IDOK, ControlKind::DefPushButton, L"OK", 50, 133, 50, 15, WS_TABSTOP},
    {IDCANCEL, ControlKind::PushButton, L"Cancel", 160, 133, 50, 15, WS_TABSTOP},
    {IDC_ATTACH_MAIL, ControlKind::CheckBox, L"Your e-mail folder:", 12, 21, 234, 13, WS_TABSTOP},
    {IDC_MAIL_FOLDER, ControlKind::Edit, L"", 24, 38, 169, 14,
     ES_READONLY | WS_BORDER | WS_TABSTOP},
    {IDC_ATTACH_FOLDER, ControlKind::CheckBox, L"Fax folder or a special folder:", 12, 55, 234, 13,
     WS_TABSTOP},
    {IDC_LOCAL_FOLDER, ControlKind::Edit, L"", 24, 73, 169, 14,
     ES_READONLY | WS_BORDER | WS_TABSTOP},
    {IDC_BROWSE_MAIL, ControlKind::PushButton, L"Browser...", 194, 38, 63, 14, WS_TABSTOP},
    {IDC_BROWSE_LOCAL, ControlKind::PushButton, L"Browser...", 194, 73, 63, 14, WS_TABSTOP},
    {IDC_BRING, ControlKind::Static, L"Bring incoming documents to this inbox from", 12, 7, 234, 13,
     0},
    {IDC_SEPARATOR, ControlKind::Static, L"", 7, 98, 246, 1, SS_SUNKEN},
    {IDC_DO_DISPATCH, ControlKind::CheckBox,
     L"Apply From Classification after bringing documents to this inbox", 24, 107, 222, 16,
     BS_MULTILINE | WS_TABSTOP},
};

}  // namespace

// A namespace-scope const is private to its source file by default; the extern declaration in
// Templates.h is what lets other sources link to this one.
const DialogTemplate kInboxSetTemplate = {IDD_INBOX_SET, L"Inbox Settings", 260, 160,
                                          false,         L"MS Sans Serif",  8,   kControls};
