// Files the tool is given to read (the script, the record, host.ini, the document): never a
// FIFO, a device or a folder, which would block the run or read without end, and never more
// than a bound. Each refusal is bad input with a message that says what the path is.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

// More than any script, record or settings file the tool reads.
constexpr size_t kMaxInputBytes = size_t{16} << 20;

// What a path that is not a regular file is ("a FIFO", "a device", "a folder", "a socket",
// "of another kind");
// nullopt for a regular file, or when the path names nothing (errno set, as stat leaves it).
// Follows symbolic links, and never opens the file.
std::optional<std::string> NotARegularFile(const std::string& path, bool* exists);

// The whole file, or standard input for "-", read without blocking on the open and at most
// kMaxInputBytes. `what` names the file in messages ("the script"). Throws BadInput.
std::string ReadInputFile(const std::string& path, const std::string& what);
