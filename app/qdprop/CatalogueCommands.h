// `qdprop catalogue ...`: the host's catalogue of records, listed, shown, moved and forgotten.
// Each returns the tool's exit status; a path the catalogue does not know, or a catalogue that
// cannot be used, throws BadInput; a failure while changing it throws std::runtime_error.
#pragma once

#include <string>

// One line per record, in path order: its path, kind, title and the names of the fields it
// stores (with --json one JSON object a line). Streams: one record in memory at a time.
int RunCatalogueList(const std::string& profile, bool json);
// The stored record as a JSON object of record fields, as --record takes it.
int RunCatalogueShow(const std::string& profile, const std::string& path);
// Gives the record of a document or folder moved outside the host its new path, and renames
// its voice memo to the name of the new path in the same step: a failure changes neither.
int RunCatalogueMove(const std::string& profile, const std::string& oldPath, const std::string& newPath);
// Removes the record (the voice memo file stays).
int RunCatalogueForget(const std::string& profile, const std::string& path);
