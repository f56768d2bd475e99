// What a catalogue's files looked like when this program last knew the catalogue whole: after it
// passed the integrity check, or when a run that opened it so closes it again. A catalogue that
// still looks the same needs no new check, so a run does not read all of a large catalogue to
// open one record; anything else (another program's write, a copied file, a run that was
// killed) brings the full check back. The stamp sits beside the database as FILE-checked.
#pragma once

#include <string>

// The identity of the database file and its write-ahead log: inode, size and modification time.
std::string CatalogueFilesState(const std::string& file);
// True when the stamp names the files' state now.
bool IsCatalogueStamped(const std::string& file);
// Records the files' state now; a stamp that cannot be written only means a check next time.
void StampCatalogue(const std::string& file);
// Removes the stamp: the next run checks the catalogue whole.
void UnstampCatalogue(const std::string& file);
