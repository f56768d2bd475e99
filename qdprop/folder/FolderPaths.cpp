/*
 * Cuts a path after its first backslash: "C:\Docs\In" gives "C:\".
 */
#include "FolderPaths.h"

CString DriveRootOf(const CString& path) {
    const int slash = path.Find(L'\\');
    return slash < 0 ? CString() : path.Left(slash + 1);
}
