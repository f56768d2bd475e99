// The host's document record, owned by the host for the whole call. The library reads it while
// the sheet is built and its pages start, and writes back authors, keywords, memo and date when
// the sheet is confirmed, and hDib for a server picture that has a local copy. Fields after
// pImage are never read.
#pragma once

#include "platform/afx/String.h"
#include "platform/win32/WinTypes.h"

// nKind values.
constexpr int kKindPicture = 0;
constexpr int kKindDocument = 1;
constexpr int kKindSound = 2;

struct FilePropRecord {
    int32_t nKind = kKindPicture;  // 0 picture, 1 other document, 2 sound recording
    CString strName;               // file name, without folder
    CString strFolder;             // local: ends with "\"; server: the server folder
    CString strAuthor;             // glossary text, entries joined by "^"
    CString strKeywords;           // glossary text
    CString strMemo;
    CString strYear;  // creation date as decimal texts; written back as "%.4d", "%.2d", "%.2d"
    CString strMonth;
    CString strDay;
    CString strImageType;    // shown as it is
    int32_t nXPelsPerMeter = 0;  // below 1 dot per inch counts as unknown
    int32_t nYPelsPerMeter = 0;
    HDIB hDib = nullptr;       // a bitmap of the picture, or null
    int32_t nWidth = -1;       // pixels; -1 unknown
    // Pixels; -1 unknown. For a server document without a local copy this field carries the
    // document's size in bytes instead: the page shows that size, there being no other field.
    int32_t nHeight = -1;
    uint32_t dwPictureWidth = 0;   // the size the preview is fitted from
    uint32_t dwPictureHeight = 0;
    CString strCategoryType;   // shown read-only
    CString strModYear;        // modification date, as decimal texts
    CString strModMonth;
    CString strModDay;
    GpImage* pImage = nullptr;  // a picture ready for drawing; when set, the preview uses it alone
};
