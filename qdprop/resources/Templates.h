// The library's dialog templates and string table, as data.
#pragma once

#include "platform/afx/Resources.h"
#include "qdprop/ControlIds.h"

using qdprop::ids::IDD_EXIF;
using qdprop::ids::IDD_FILE_CONTENT;
using qdprop::ids::IDD_FILE_INFO;
using qdprop::ids::IDD_FOLDER_PROP;
using qdprop::ids::IDD_GLOSSARY;
using qdprop::ids::IDD_INBOX_SET;

extern const DialogTemplate kFileContentTemplate;
extern const DialogTemplate kExifTemplate;
extern const DialogTemplate kFileInfoTemplate;
extern const DialogTemplate kGlossaryTemplate;
extern const DialogTemplate kFolderPropTemplate;
extern const DialogTemplate kInboxSetTemplate;

// String table entry 1: the sheet's caption.
constexpr UINT IDS_SHEET_CAPTION = 1;
