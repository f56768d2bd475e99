/*
 * Lays out the folder dialog as constant data. It is shown on its own and not as a page of a
 * sheet, so it carries its own OK and Cancel buttons.
 */
#include "Templates.h"
#include "platform/win32/WinUser.h"

namespace {

using namespace qdprop::ids::folder;

constexpr DWORD kLabel = SS_CENTERIMAGE;
constexpr DWORD kField = ES_READONLY | WS_BORDER | WS_TABSTOP;
// The date label and picker are hidden by the final true. The picker spans y 167 to 182 and would
// cover parts of OK and Cancel, which start at y 172, so both need new places before it can be
// shown. The inbox row at y 146 to 161 fits between the memo, which ends at 84 + 51 = 135, and
// those buttons. Each "+/-" button ends at 248 + 15 = 263, level with the title field's 79 + 184.
constexpr ControlTemplate kControls[] = {
    {IDOK, ControlKind::PushButton, L"OK", 77, 172, 46, 15, WS_TABSTOP},
    {IDCANCEL, ControlKind::PushButton, L"Cancel", 174, 172, 46, 15, WS_TABSTOP},
    {IDC_TITLE_LABEL, ControlKind::Static, L"Title:", 7, 10, 58, 15, kLabel},
    {IDC_TITLE, ControlKind::Edit, L"", 79, 10, 184, 15, kField},
    {IDC_AUTHOR_LABEL, ControlKind::Static, L"Author:", 7, 35, 58, 15, kLabel},
    {IDC_AUTHOR, ControlKind::Edit, L"", 79, 35, 167, 15, kField},
    {IDC_AUTHOR_GLOSSARY, ControlKind::PushButton, L"+/-", 248, 35, 15, 15, WS_TABSTOP},
    {IDC_KEYWORDS_LABEL, ControlKind::Static, L"Keywords:", 7, 60, 58, 15, kLabel},
    {IDC_KEYWORDS, ControlKind::Edit, L"", 79, 60, 167, 15, kField},
    {IDC_KEYWORDS_GLOSSARY, ControlKind::PushButton, L"+/-", 248, 60, 15, 15, WS_TABSTOP},
    {IDC_MEMO_LABEL, ControlKind::Static, L"Memo:", 7, 82, 58, 15, kLabel},
    {IDC_MEMO, ControlKind::Edit, L"", 79, 84, 184, 51,
     ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | WS_VSCROLL | WS_BORDER | WS_TABSTOP},
    {IDC_DATE_LABEL, ControlKind::Static, L"Date:", 7, 166, 58, 15, 0, true},
    {IDC_DATE, ControlKind::DateTimePicker, L"", 79, 167, 184, 15, DTS_RIGHTALIGN | WS_TABSTOP,
     true},
    {IDC_SET_AS_INBOX, ControlKind::CheckBox, L"Set this folder as an Inbox", 7, 147, 196, 11,
     WS_TABSTOP},
    {IDC_INBOX_SETTINGS, ControlKind::PushButton, L"Settings...", 209, 146, 54, 15, WS_TABSTOP},
};

}  // namespace

const DialogTemplate kFolderPropTemplate = {IDD_FOLDER_PROP, L"Folder Property", 270, 198,
                                            false,           L"MS Sans Serif",   8,   kControls};
