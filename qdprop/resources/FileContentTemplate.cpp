/*
 * Lays out the File Content page as constant data. The left side holds the preview with its two
 * size marks and the unit choice; the right side is a group box of label and value rows.
 */
#include "Templates.h"
#include "platform/win32/WinUser.h"

namespace {

using namespace qdprop::ids::content;

// Centres the text vertically in its box. Without SS_NOPREFIX, an "&" in a label marks a shortcut
// letter instead of being shown.
constexpr DWORD kLabel = SS_CENTERIMAGE;
// The values the page fills in: shown as they are, never read as captions.
constexpr DWORD kValue = SS_CENTERIMAGE | SS_NOPREFIX;
// The marks follow the preview's geometry: the height mark shares its top, 28, and height, 47,
// while the width mark shares its left, 3, and width, 59, just below it. Move or resize the three
// together. Rows are not listed in screen order: the file size comes before the create date here
// but sits at y 140, below it. Values end at 189 + 117 = 306, inside the group's right edge, 88 +
// 227 = 315.
constexpr ControlTemplate kControls[] = {
    {IDC_UNIT, ControlKind::ComboBox, L"", 11, 135, 60, 42,
     CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP},
    {IDC_PREVIEW, ControlKind::OwnerDrawButton, L"", 3, 28, 59, 47, 0},
    {IDC_HEIGHT_MARK, ControlKind::OwnerDrawButton, L"", 61, 28, 25, 47, 0},
    {IDC_WIDTH_MARK, ControlKind::OwnerDrawButton, L"", 3, 76, 59, 14, 0},
    {IDC_UNIT_LABEL, ControlKind::Static, L"Unit:", 11, 121, 63, 12, kLabel},
    {IDC_FILENAME_LABEL, ControlKind::Static, L"File Name:", 94, 41, 77, 15, kLabel},
    {IDC_FILENAME, ControlKind::Edit, L"", 185, 40, 97, 14,
     ES_READONLY | ES_MULTILINE | ES_AUTOHSCROLL | WS_BORDER},
    {IDC_TYPE_LABEL, ControlKind::Static, L"Image Type:", 94, 81, 94, 15, kLabel},
    {IDC_TYPE, ControlKind::Static, L"", 189, 81, 117, 15, kValue},
    {IDC_RESOLUTION_LABEL, ControlKind::Static, L"Resolution:", 94, 60, 94, 15, kLabel},
    {IDC_RESOLUTION, ControlKind::Static, L"", 189, 60, 117, 15, kValue},
    {IDC_SIZE_LABEL, ControlKind::Static, L"File Size:", 94, 140, 94, 15, kLabel},
    {IDC_SIZE, ControlKind::Static, L"", 189, 140, 117, 15, kValue},
    {IDC_GROUP, ControlKind::GroupBox, L"", 88, 29, 227, 135, 0},
    {IDC_CREATE_LABEL, ControlKind::Static, L"Create Date:", 94, 100, 94, 15, kLabel},
    {IDC_CREATE, ControlKind::Static, L"", 189, 100, 117, 15, kValue},
    {IDC_MODIFY_LABEL, ControlKind::Static, L"Modify Date", 94, 121, 94, 15, kLabel},
    {IDC_MODIFY, ControlKind::Static, L"", 189, 121, 117, 15, kValue},
};

}  // namespace

const DialogTemplate kFileContentTemplate = {
    IDD_FILE_CONTENT, L"File Content", 318, 249, true, L"MS Sans Serif", 8, kControls};
