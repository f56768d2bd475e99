/*
 * Lays out the Information page as constant data: title, category, author, keywords and memo from
 * the top, then the voice memo group and the read-only box.
 */
#include "Templates.h"
#include "platform/win32/WinUser.h"

namespace {

using namespace qdprop::ids::info;

constexpr DWORD kLabel = SS_CENTERIMAGE;
// Read-only but still reachable by Tab, and scrolling sideways for long texts. Author and keywords
// are changed through the "+/-" buttons beside them, not by typing.
constexpr DWORD kField = ES_READONLY | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
// ES_WANTRETURN makes Enter start a new line in the memo instead of pressing the default button.
// Without ES_AUTOHSCROLL long lines wrap.
constexpr DWORD kMemo =
    ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | WS_VSCROLL | WS_BORDER | WS_TABSTOP;
// Names the last, optional value of a control row, which the other rows leave out.
constexpr bool kHidden = true;

// The date picker occupies y 137 to 151, inside the memo's 98 to 155, so showing it means making
// room first. Each "+/-" button ends at 255 + 15 = 270, level with the title field's 76 + 194. The
// category row is listed last but sits at y 29, between title and author.
constexpr ControlTemplate kControls[] = {
    {IDC_TITLE_LABEL, ControlKind::Static, L"Title :", 8, 8, 65, 12, kLabel},
    {IDC_TITLE, ControlKind::Edit, L"", 76, 8, 194, 14, kField},
    {IDC_AUTHOR_LABEL, ControlKind::Static, L"Author :", 8, 53, 65, 12, kLabel},
    {IDC_AUTHOR, ControlKind::Edit, L"", 76, 53, 177, 14, kField},
    {IDC_AUTHOR_GLOSSARY, ControlKind::PushButton, L"+/-", 255, 53, 15, 14, WS_TABSTOP},
    {IDC_KEYWORDS_LABEL, ControlKind::Static, L"Keywords :", 8, 74, 65, 12, kLabel},
    {IDC_KEYWORDS, ControlKind::Edit, L"", 76, 74, 177, 14, kField},
    {IDC_KEYWORDS_GLOSSARY, ControlKind::PushButton, L"+/-", 255, 74, 15, 14, WS_TABSTOP},
    {IDC_MEMO_LABEL, ControlKind::Static, L"Memo :", 8, 97, 65, 12, 0},
    {IDC_MEMO, ControlKind::Edit, L"", 75, 98, 194, 57, kMemo},
    {IDC_DATE_LABEL, ControlKind::Static, L"Creation Date :", 8, 132, 65, 12, 0, kHidden},
    {IDC_DATE, ControlKind::DateTimePicker, L"DateTimePicker1", 82, 137, 194, 14,
     DTS_SHORTDATEFORMAT | DTS_RIGHTALIGN | WS_TABSTOP, kHidden},
    {IDC_VOICE_GROUP, ControlKind::GroupBox, L"Voice Memo", 9, 162, 260, 53, 0},
    {IDC_VOICE_INFO, ControlKind::Static, L"Voice information", 40, 174, 206, 16, kLabel},
    {IDC_ADD_VOICE, ControlKind::PushButton, L"Add", 19, 185, 58, 16, WS_TABSTOP},
    {IDC_RECORD_VOICE, ControlKind::PushButton, L"Record", 81, 185, 58, 16, WS_TABSTOP},
    {IDC_PLAY_VOICE, ControlKind::PushButton, L"Play", 143, 185, 58, 16, WS_TABSTOP},
    {IDC_DELETE_VOICE, ControlKind::PushButton, L"Delete", 206, 185, 58, 16, WS_TABSTOP},
    {IDC_READONLY, ControlKind::CheckBox, L"Check1", 11, 225, 107, 11, WS_TABSTOP},
    {IDC_READONLY_LABEL, ControlKind::Static, L"Read Only", 73, 225, 116, 11, kLabel},
    {IDC_CATEGORY_LABEL, ControlKind::Static, L"Category Type :", 9, 29, 65, 12, kLabel},
    {IDC_CATEGORY, ControlKind::Edit, L"", 77, 29, 191, 14, kField},
};

}  // namespace

const DialogTemplate kFileInfoTemplate = {
    IDD_FILE_INFO, L"Information", 281, 268, true, L"MS Sans Serif", 8, kControls};
