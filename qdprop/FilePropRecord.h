// FilePropRecord: the host's record of one document, handed to ShowFileProp by address.
//
// Ownership: the host allocates the record and owns it, and every object it points to, before,
// during and after the call; the library keeps no pointer to it once the call returns. The
// library assigns to the CString fields in place, so host and library share libqdafx's CString.
//
// Filled by the host: every field; the library reads them while the sheet is built and while
// its pages open. nKind picks the pages (0 picture: Information, File Content and, when the
// file carries Exif data, EXIF; 1 other document: Information and File Content; 2 sound
// recording: Information only). strFolder + strName is the document's full path, so a local
// strFolder ends with "\" (C:\Docs\ + a.tif); a folder on the host's server is joined with "/".
//
// Written back by the library, on OK only (ShowFileProp returned 1), when the sheet had its
// Information page: strAuthor, strKeywords, strMemo, strYear ("%.4d"), strMonth, strDay
// ("%.2d"), also when the user changed nothing. And whatever button closed the sheet: hDib, for
// a server picture that has a local copy, becomes a new bitmap that then belongs to the host
// (the earlier one stays the host's to release), which releases it with QDPropDeleteBitmap. No other field is ever written; fields a host
// keeps after pImage are never read.
//
// Threads: the record is used only on the thread that calls ShowFileProp, during the call.
#pragma once

#include "qdprop/Version.h"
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
    CString strImageType;        // shown as it is
    int32_t nXPelsPerMeter = 0;  // below 1 dot per inch counts as unknown
    int32_t nYPelsPerMeter = 0;
    HDIB hDib = nullptr;  // a bitmap of the picture, or null
    int32_t nWidth = -1;  // pixels; -1 unknown
    // Pixels; -1 unknown. For a server document without a local copy this field carries the
    // document's size in bytes instead: the page shows that size, there being no other field.
    int32_t nHeight = -1;
    uint32_t dwPictureWidth = 0;  // the size the preview is fitted from
    uint32_t dwPictureHeight = 0;
    CString strCategoryType;  // shown read-only
    CString strModYear;       // modification date, as decimal texts
    CString strModMonth;
    CString strModDay;
    GpImage* pImage = nullptr;  // a picture ready for drawing; when set, the preview uses it alone
};

// Releases a bitmap the library handed to the host in hDib; null does nothing.
extern "C" QDPROP_EXPORT void QDPropDeleteBitmap(HDIB dib);
