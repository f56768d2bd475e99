/*
 * Opens a path only if it proves to be a regular file, then reads the descriptor in blocks up to a
 * limit.
 */
#include "RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace win32 {

int OpenRegularFile(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return -1;
    }
    struct stat st {};
    // The check is made on the open descriptor, so it holds for the very file that is read.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        close(fd);
        // Set after close, which may change errno itself.
        errno = error;
        return -1;
    }
    return fd;
}

BoundedRead ReadUpTo(int fd, size_t limit, std::string* text) {
    char block[65536];
    for (;;) {
        const ssize_t got = read(fd, block, sizeof block);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return BoundedRead::Failed;
        }
        if (got == 0) {
            return BoundedRead::Ok;
        }
        // Text already in the string counts: with 90 bytes held and a limit of 100, a block of 30
        // adds 10.
        const size_t room = limit - std::min(limit, text->size());
        if (static_cast<size_t>(got) > room) {
            text->append(block, room);
            return BoundedRead::TooLarge;
        }
        text->append(block, static_cast<size_t>(got));
    }
}

}  // namespace win32
