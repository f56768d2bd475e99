// The catalogue's key of a document or folder: one key for one file however it is reached.
// A local path (C:\Docs\a.jpg, its Z: form, or a Linux path) becomes the Linux path the drive
// namespace finds for it, names matched as the drive namespace matches them (as written when
// that exists, else without regard to case) and symbolic links resolved. A path on the host's
// server is its own key, as written with "/" between its parts.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// nullopt when the path names no place (a relative path, an unmapped drive, a climb above a
// drive's root).
std::optional<std::string> CatalogueKeyOf(std::wstring_view path);
// The text that matches keys without regard to case.
std::string CatalogueKeyNoCase(std::string_view key);
// How a key is shown: the drive path of a local key (under the drive with the longest root),
// the server path of a server key.
std::wstring CatalogueDisplayPath(const std::string& key);
// Whether the key is a local path's (a Linux path), not a server path's.
bool IsLocalCatalogueKey(std::string_view key);
// Whether a record under another letter case may be the key's: not where a file has the key's
// path as written ("note.txt" beside "Note.txt" is a document of its own), as the drive
// namespace matches names.
bool MayFindInOtherCase(const std::string& key);
