// The library for a host program: everything a host includes, in one header.
//   ShowFileProp.h    the document's property sheet, and who shows it
//   ShowFolderProp.h  the folder's dialog
//   FilePropRecord.h, FolderPropRecord.h  the records: what the host fills, what comes back
//   HostMessages.h    what the host's main window hears (6029, the read-only change)
//   ControlIds.h      the ids of every window and control, as dumps show them
//   ProfileFolder.h   where the host profile is found, and how the host names it
//   Version.h         the version of the headers and of the loaded library
// A host program also has an application object (CWinApp, platform/afx/WinApp.h) whose
// m_pMainWnd is the window that hears the library's messages.
#pragma once

#include "qdprop/Version.h"
#include "ControlIds.h"
#include "FilePropRecord.h"
#include "FolderPropRecord.h"
#include "HostMessages.h"
#include "ProfileFolder.h"
#include "ShowFileProp.h"
#include "ShowFolderProp.h"
#include "platform/afx/WinApp.h"
