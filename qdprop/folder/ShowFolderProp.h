// The entry point for a folder: shows its "Folder Property" dialog modally with the library's
// whole module state current, restored on every way out. Always returns 1; the host learns of
// changes through the record and the inbox registry file.
#pragma once

#include "FolderPropRecord.h"

extern "C" int ShowFolderProp(FolderPropRecord* pFolderRecord);
