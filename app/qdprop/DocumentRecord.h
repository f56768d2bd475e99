// The record the host would keep for a document, filled from the file: kind and type text
// from the file's extension, name and folder (with its final backslash), creation and
// modification dates. A path on the host's server is split at its last "/" and dated from its
// local copy when there is one.
#pragma once

#include <string>

#include "qdprop/host/FilePropRecord.h"

// The drive path the library is handed for a command-line path: a drive path as it is, a Linux
// path as its Z: path (made absolute first).
std::wstring DrivePathOf(const std::string& argument);

// Fills the record for the document; false with a reason when the file does not exist.
bool FillDocumentRecord(const std::wstring& drivePath, FilePropRecord& record, std::string* error);
