// The library's dialog templates and string table, as data.
#pragma once

#include "platform/afx/Resources.h"

constexpr int IDD_FILE_CONTENT = 1033;
constexpr int IDD_EXIF = 1049;

extern const DialogTemplate kFileContentTemplate;
extern const DialogTemplate kExifTemplate;

// String table entry 1: the sheet's caption.
constexpr UINT IDS_SHEET_CAPTION = 1;
