// The record the host would keep for a document, filled from the file: kind and type text
// from the file's extension, name and folder (with its final backslash), creation and
// modification dates. A path on the host's server is split at its last "/" and dated from its
// local copy when there is one.
#pragma once

#include <string>

#include "qdprop/FilePropRecord.h"

// The drive path the library is handed for a command-line path: a drive path as it is, a Linux
// path as its Z: path (made absolute first; a leading "~/" is the home folder).
std::wstring DrivePathOf(const std::string& argument);

// A message that names the drive path, naming it as the person typed it when that was a Linux
// path, the drive path after it: "no such file: ~/a.jpg (Z:\home\me\a.jpg)".
std::string NamedAsTyped(const std::string& message, const std::string& typed,
                         const std::wstring& drivePath);

// Why the tool cannot read the file at a drive path: a path longer than the host's buffers
// hold, no such file, or a file that is not a regular one (a FIFO, a device, a folder), which
// neither the tool nor the imaging library may open. Empty when it can.
std::string UnreadableFile(const std::wstring& drivePath);

// Fills the record for the document; false with a reason when the file does not exist, is too
// long a path or is not a regular file.
bool FillDocumentRecord(const std::wstring& drivePath, FilePropRecord& record, std::string* error);
