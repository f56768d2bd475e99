// ShowFolderProp: the "Folder Property" dialog of one folder, with its inbox settings.
//
// Shows the dialog modally and returns when it is closed: 1 whether the user pressed OK or
// Cancel (the host learns of changes through the record, see FolderPropRecord.h, and the inbox
// registry file of the host profile), 0 when nothing was shown. Who operates the dialog, and
// what a call without agent and display does, is as for ShowFileProp (ShowFileProp.h); the
// line on standard error then names ShowFolderProp.
//
// pFolderRecord: the host's record, which must stay valid for the call (not checked).
//
// Threads: as ShowFileProp: the host's user-interface thread, one call at a time. The
// framework's module state is the caller's again after the call.
#pragma once

#include "qdprop/Version.h"
#include "FolderPropRecord.h"

extern "C" QDPROP_EXPORT int ShowFolderProp(FolderPropRecord* pFolderRecord);
