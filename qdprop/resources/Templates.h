// The library's dialog templates and string table, as data.
#pragma once

#include "platform/afx/Resources.h"

constexpr int IDD_FILE_CONTENT = 1033;
constexpr int IDD_EXIF = 1049;
constexpr int IDD_FILE_INFO = 1013;
constexpr int IDD_GLOSSARY = 1054;
constexpr int IDD_FOLDER_PROP = 1000;
constexpr int IDD_INBOX_SET = 1003;

extern const DialogTemplate kFileContentTemplate;
extern const DialogTemplate kExifTemplate;
extern const DialogTemplate kFileInfoTemplate;
extern const DialogTemplate kGlossaryTemplate;
extern const DialogTemplate kFolderPropTemplate;
extern const DialogTemplate kInboxSetTemplate;

// String table entry 1: the sheet's caption.
constexpr UINT IDS_SHEET_CAPTION = 1;
