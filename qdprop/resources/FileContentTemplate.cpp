#include "Templates.h"
#include "platform/win32/WinUser.h"

namespace {

constexpr DWORD kLabel = SS_CENTERIMAGE;
constexpr ControlTemplate kControls[] = {
    {1045, ControlKind::ComboBox, L"", 11, 135, 60, 42, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP},
    {1048, ControlKind::OwnerDrawButton, L"", 3, 28, 59, 47, 0},
    {1047, ControlKind::OwnerDrawButton, L"", 61, 28, 25, 47, 0},
    {1046, ControlKind::OwnerDrawButton, L"", 3, 76, 59, 14, 0},
    {1044, ControlKind::Static, L"Unit:", 11, 121, 63, 12, kLabel},
    {1034, ControlKind::Static, L"File Name:", 94, 41, 77, 15, kLabel},
    {1039, ControlKind::Edit, L"", 185, 40, 97, 14,
     ES_READONLY | ES_MULTILINE | ES_AUTOHSCROLL | WS_BORDER},
    {1035, ControlKind::Static, L"Image Type:", 94, 81, 94, 15, kLabel},
    {1040, ControlKind::Static, L"", 189, 81, 117, 15, kLabel},
    {1036, ControlKind::Static, L"Resolution:", 94, 60, 94, 15, kLabel},
    {1041, ControlKind::Static, L"", 189, 60, 117, 15, kLabel},
    {1037, ControlKind::Static, L"File Size:", 94, 140, 94, 15, kLabel},
    {1043, ControlKind::Static, L"", 189, 140, 117, 15, kLabel},
    {1053, ControlKind::GroupBox, L"", 88, 29, 227, 135, 0},
    {1038, ControlKind::Static, L"Create Date:", 94, 100, 94, 15, kLabel},
    {1042, ControlKind::Static, L"", 189, 100, 117, 15, kLabel},
    {1051, ControlKind::Static, L"Modify Date", 94, 121, 94, 15, kLabel},
    {1052, ControlKind::Static, L"", 189, 121, 117, 15, kLabel},
};

}  // namespace

const DialogTemplate kFileContentTemplate = {
    IDD_FILE_CONTENT, L"File Content", 318, 249, true, L"MS Sans Serif", 8, kControls};
