// The folder record for `qdprop folder`: filled from the folder as the host would keep it, and
// read from or written as JSON by field names (all string fields).
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "qdprop/FolderPropRecord.h"

// Path and title are the folder's drive path (no final backslash but a drive root's); the date
// is the folder's modification date; authors, keywords and memo start empty. False with a
// reason when there is no such folder.
bool FillFolderRecord(const std::wstring& drivePath, FolderPropRecord& record, std::string* error);
// Replaces the fields the object names. Throws std::invalid_argument naming the member for an
// unknown member or a value that is no string; the record is unchanged then.
void ApplyFolderJson(const nlohmann::json& object, FolderPropRecord& record);
nlohmann::ordered_json FolderToJson(const FolderPropRecord& record);
