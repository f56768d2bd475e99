// The messages the library sends to the host. They go to the main window of the host's
// application object (AfxGetThread()->m_pMainWnd, the CWinApp of the host program), when it has
// one, synchronously (SendMessage) on the thread that called ShowFileProp, before the call
// returns: the host's WindowProc sees them while the sheet is still on screen. The host answers
// nothing; the library ignores the result.
#pragma once

#include "qdprop/Version.h"
#include "platform/win32/WinUser.h"

// The user changed the document's read-only state and confirmed the sheet with OK; the file's
// attribute has been set or cleared already, where it could be (a file the process may not
// change, or one that is not there, keeps its mode: the message tells the box's state).
// wParam: the new state, 1 read-only, 0 writable.
// lParam: 0. Sent at most once per call of ShowFileProp, and only when the state differs from
// the one the sheet opened with.
constexpr UINT WM_QD_READONLY_CHANGED = WM_USER + 5005;  // 6029
