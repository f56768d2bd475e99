// Records as JSON objects whose members are the record's fields by name: strings for string
// fields, numbers for the others. One codec over each record's table of fields.
#pragma once

#include <nlohmann/json.hpp>

#include "qdprop/FilePropRecord.h"
#include "qdprop/FolderPropRecord.h"

// Replaces the fields the object names. Throws std::invalid_argument naming the member for an
// unknown member or a value of the wrong type; the record is unchanged then.
void ApplyJson(const nlohmann::json& object, FilePropRecord& record);
void ApplyJson(const nlohmann::json& object, FolderPropRecord& record);
// Every field in the record's order; a document's handles as null (hDib: its width and height
// when set).
nlohmann::ordered_json ToJson(const FilePropRecord& record);
nlohmann::ordered_json ToJson(const FolderPropRecord& record);
