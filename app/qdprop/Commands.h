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
// Prints a picture's Exif report as the EXIF page shows it; 1 and nothing printed without one.
int RunExif(const std::string& profile, const std::string& path);
// Prints the profile's files and folders, one "Key = path" line each.
int RunProfile(const std::string& profile);
