// The folder record for `qdprop folder`, filled from the folder as the host would keep it.
#pragma once

#include <string>

#include "qdprop/FolderPropRecord.h"

// Path and title are the folder's drive path (no final backslash but a drive root's); the date
// is the folder's modification date; authors, keywords and memo start empty. False with a
// reason when there is no such folder.
bool FillFolderRecord(const std::wstring& drivePath, FolderPropRecord& record, std::string* error);
