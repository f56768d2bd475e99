// Records as JSON objects whose members are the record's fields by name: strings for string
// fields, numbers for the others.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "qdprop/FilePropRecord.h"

// Replaces the fields the object names. Throws std::invalid_argument naming the member for an
// unknown member or a value of the wrong type; the record is unchanged then.
void ApplyJson(const nlohmann::json& object, FilePropRecord& record);
// Every field; the handles as null (hDib: its width and height when set).
nlohmann::ordered_json ToJson(const FilePropRecord& record);
