// A full disk for the end-to-end tests, put under a program with LD_PRELOAD: every write to a
// file whose path ends with $QDPROP_FULL_DISK_SUFFIX fails with ENOSPC, as on a disk with no
// room left, while every other file is written as usual.
#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool IsFull(int fd) {
    const char* suffix = std::getenv("QDPROP_FULL_DISK_SUFFIX");
    if (suffix == nullptr || *suffix == '\0') {
        return false;
    }
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char path[4096];
    const ssize_t n = readlink(link, path, sizeof path - 1);
    const size_t length = std::strlen(suffix);
    return n >= 0 && static_cast<size_t>(n) >= length &&
           std::memcmp(path + n - length, suffix, length) == 0;
}

// Whether the write to `fd` fails, with errno set as on a full disk.
bool Refused(int fd) {
    if (!IsFull(fd)) {
        return false;
    }
    errno = ENOSPC;
    return true;
}

template <typename Fn>
Fn Next(const char* name) {
    return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

}  // namespace

// Seen by the dynamic linker whatever the build hides.
#define INTERPOSED extern "C" __attribute__((visibility("default")))

INTERPOSED ssize_t write(int fd, const void* data, size_t size) {
    static const auto next = Next<ssize_t (*)(int, const void*, size_t)>("write");
    return Refused(fd) ? -1 : next(fd, data, size);
}

INTERPOSED ssize_t pwrite(int fd, const void* data, size_t size, off_t offset) {
    static const auto next = Next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    return Refused(fd) ? -1 : next(fd, data, size, offset);
}

INTERPOSED ssize_t pwrite64(int fd, const void* data, size_t size, off64_t offset) {
    static const auto next = Next<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
    return Refused(fd) ? -1 : next(fd, data, size, offset);
}
