// Opening a file to read it where the name may stand for anything: a FIFO's open waits for a
// writer and a device reads without end, so only a regular file is opened, without blocking,
// and read no further than a bound (a file may grow while it is read).
#pragma once

#include <cstddef>
#include <string>

namespace win32 {

// A descriptor of the regular file, open for reading (close-on-exec); -1 with errno set when
// the path names nothing, or anything but a regular file (then errno is EINVAL, or EISDIR for
// a folder).
int OpenRegularFile(const std::string& path);

enum class BoundedRead { Ok, TooLarge, Failed };

// Appends what is left to read of the descriptor to *text, which then holds at most `limit`
// bytes: TooLarge (with the first `limit` bytes) when there is more, Failed (errno set, with
// what was read before) on a read error. An interrupted read is retried.
BoundedRead ReadUpTo(int fd, size_t limit, std::string* text);

}  // namespace win32
