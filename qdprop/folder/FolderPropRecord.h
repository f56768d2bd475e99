// The host's folder record, owned by the host for the whole call. The folder dialog reads it
// when it opens and, on OK, writes authors, keywords, memo and date back; path and title are
// never written.
#pragma once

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
