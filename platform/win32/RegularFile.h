// Opening a file to read it where the name may stand for anything: a FIFO's open waits for a
// writer and a device reads without end, so only a regular file is opened, without blocking.
#pragma once

#include <string>

namespace win32 {

// A descriptor of the regular file, open for reading (close-on-exec); -1 with errno set when
// the path names nothing, or anything but a regular file (then errno is EINVAL, or EISDIR for
// a folder).
int OpenRegularFile(const std::string& path);

}  // namespace win32
