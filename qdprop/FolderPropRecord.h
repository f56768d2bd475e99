// FolderPropRecord: the host's record of one folder, handed to ShowFolderProp by address.
//
// Ownership: the host allocates the record and owns it before, during and after the call; the
// library keeps no pointer to it once the call returns. The library assigns to the CString
// fields in place, so host and library share libqdafx's CString.
//
// Filled by the host: every field; the dialog reads them when it opens. strPath is the folder's
// drive path (C:\Docs\Inbox), its key in the host's inbox registry.
//
// Written back by the library, on OK only: strAuthor, strKeywords, strMemo, strYear ("%.4d"),
// strMonth, strDay ("%.2d"). strPath and strTitle are never written. Whether the folder is an
// inbox is kept in the host's inbox registry file, not in the record.
//
// Threads: the record is used only on the thread that calls ShowFolderProp, during the call.
#pragma once

#include "qdprop/Version.h"
#include "platform/afx/String.h"

struct FolderPropRecord {
    CString strPath;      // the folder's path: its key and section name in the inbox registry
    CString strTitle;     // shown read-only; its modification time stands in for a missing date
    CString strAuthor;    // glossary text, entries joined by "^"
    CString strKeywords;  // glossary text
    CString strMemo;      // may hold line breaks
    CString strYear;      // the date as decimal texts; written back as "%.4d", "%.2d", "%.2d"
    CString strMonth;
    CString strDay;
};
