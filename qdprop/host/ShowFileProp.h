// The entry point for a document: shows its property sheet modally with the library's own
// resources current, and restores the caller's resource handle before returning. Returns 1
// when the user pressed OK, 0 otherwise (Cancel, closed, or a sheet that could not be made).
#pragma once

#include "FilePropRecord.h"
#include "platform/afx/Wnd.h"

extern "C" int ShowFileProp(CWnd* pParentWnd, FilePropRecord* pRecord, int bAllowMemoEdit);
