/*
 * Lays out the EXIF page as a constant table: a large read-only report above a row with the audio
 * file's name and a play button.
 */
#include "Templates.h"
#include "platform/win32/WinUser.h"

namespace {

using namespace qdprop::ids::exif;

// The report scrolls both ways, so long lines are not wrapped. Its right edge, 9 + 259 = 268,
// matches the play button's, 213 + 55.
constexpr ControlTemplate kControls[] = {
    {IDC_REPORT, ControlKind::Edit, L"", 9, 10, 259, 199,
     ES_MULTILINE | ES_READONLY | WS_BORDER | WS_VSCROLL | WS_HSCROLL | ES_AUTOVSCROLL |
         ES_AUTOHSCROLL | ES_WANTRETURN | WS_TABSTOP},
    {IDC_AUDIO_LABEL, ControlKind::Static, L"Audio File:", 9, 220, 46, 8, WS_GROUP},
    {IDC_AUDIO_FILE, ControlKind::Static, L"none", 62, 220, 145, 8, WS_GROUP},
    {IDC_PLAY_AUDIO, ControlKind::PushButton, L"Play Audio", 213, 220, 55, 14, WS_TABSTOP},
};

}  // namespace

const DialogTemplate kExifTemplate = {IDD_EXIF, L"EXIF", 281, 249, true, L"MS Sans Serif", 8,
                                      kControls};
