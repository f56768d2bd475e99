#include "HeldTemporary.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace win32 {

namespace {

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

int CreateHeldTemporary(std::string& pattern) {
    const std::string blank = pattern;
    for (int attempt = 0; attempt < 10; ++attempt) {
        pattern = blank;
        const int fd = mkostemp(pattern.data(), O_CLOEXEC);
        if (fd < 0) {
            return -1;
        }
        // Between mkostemp and flock a cleaner may take the new file for stale and remove it;
        // the name still naming this file after the lock is held tells that it did not.
        struct stat mine {};
        struct stat named {};
        if (flock(fd, LOCK_EX) == 0 && fstat(fd, &mine) == 0 &&
            stat(pattern.c_str(), &named) == 0 && SameFile(mine, named)) {
            return fd;
        }
        close(fd);
    }
    errno = EEXIST;
    return -1;
}

void RemoveStaleTemporaries(const std::string& folder,
                            const std::function<bool(std::string_view name)>& isTemporary) {
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) {
        return;
    }
    std::vector<std::string> candidates;
    while (const dirent* entry = readdir(dir)) {
        if (isTemporary(entry->d_name)) {
            candidates.push_back(folder + "/" + entry->d_name);
        }
    }
    closedir(dir);
    for (const std::string& path : candidates) {
        const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        struct stat held {};
        struct stat named {};
        // Removed only while this lock is held, and only the file that was locked.
        if (fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            lstat(path.c_str(), &named) == 0 && SameFile(held, named)) {
            unlink(path.c_str());
        }
        close(fd);
    }
}

}  // namespace win32
