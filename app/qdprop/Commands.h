// The host tool's commands. Each returns the tool's exit status; bad input (a missing file,
// malformed JSON, a bad script) throws BadInput before anything is written.
#pragma once

#include <string>

#include "RunOptions.h"
#include "ToolError.h"

// The property sheet of one document.
int RunFile(const RunOptions& options);
// The property dialog of one folder.
int RunFolder(const RunOptions& options);
// The sheet of a document or the dialog of a folder, whichever the path names, on real windows
// for a person; BadInput without a display.
int RunShow(const std::string& profile, const std::string& path);

enum class ExifForm {
    Text,  // "label = value\r\n" lines, as the EXIF page shows them
    Json,  // an array of {"tag": N, "label": ..., "value": ...} in the same order
};
// Prints a picture's Exif report; 1 without Exif data, and then nothing (Text) or [] (Json).
int RunExif(const std::string& profile, const std::string& path, ExifForm form);
// Prints the profile's files and folders, one "Key = path" line each.
int RunProfile(const std::string& profile);
