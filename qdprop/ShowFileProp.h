// ShowFileProp: the property sheet of one document ("Information", "File Content", "EXIF").
//
// Shows the sheet modally and returns when it is closed: 1 when the user pressed OK, 0
// otherwise (Cancel, the close box, a sheet that could not be made, or nothing shown at all).
// What the user changed is in the record (see FilePropRecord.h), in the document's read-only
// attribute and voice memo, and in the host's settings files; a changed read-only state is
// also sent to the host's main window (HostMessages.h).
//
// Who operates the sheet: the agent of the desktop. When the host installed none, the library
// loads the view (libqdview.so, from its own folder) and the person at the display operates
// real windows. With no agent and no display the call shows nothing, writes one line to
// standard error ("libqdprop: ShowFileProp shows nothing: <why>") and returns 0, as it does
// when the host profile cannot be opened (ProfileFolder.h).
//
// Arguments: pParentWnd, the host's window that owns the sheet, or null; pRecord, the host's
// record, which must stay valid for the call (not checked); bAllowMemoEdit, 0 makes the memo
// box read-only until the read-only box is clicked.
//
// Threads: call on the host's user-interface thread only (with the view: the thread of the
// host's QApplication, or the process's main thread when the view makes its own), one call at
// a time; the library's code runs on that thread only, holds no lock beyond the moment it
// stores a settings file, and keeps one module-wide sheet title. The caller's
// resource handle is the same after the call as before it.
#pragma once

#include "qdprop/Version.h"
#include "FilePropRecord.h"
#include "platform/afx/Wnd.h"

extern "C" QDPROP_EXPORT int ShowFileProp(CWnd* pParentWnd, FilePropRecord* pRecord, int bAllowMemoEdit);
