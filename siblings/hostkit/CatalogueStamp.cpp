/*
 * Writes and compares a one-line picture of the database file and its log. StampCatalogue and
 * IsCatalogueStamped both build it with CatalogueFilesState, so a stamp holds only while the texts
 * are equal, the newline included. A stamp that cannot be read counts as none.
 */
#include "CatalogueStamp.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "platform/win32/RegularFile.h"

namespace {

std::string StampFile(const std::string& file) {
    return file + "-checked";
}

std::string StateOf(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) {
        // A file that cannot be examined has a state too: a stamp made without a log holds "-" for
        // it, and a log that appears later breaks the match.
        return "-";
    }
    char nanoseconds[16];
    std::snprintf(nanoseconds, sizeof nanoseconds, ".%09ld", static_cast<long>(st.st_mtim.tv_nsec));
    return std::to_string(st.st_ino) + " " + std::to_string(st.st_size) + " " +
           std::to_string(st.st_mtim.tv_sec) + nanoseconds;
}

}  // namespace

std::string CatalogueFilesState(const std::string& file) {
    return StateOf(file) + " " + StateOf(file + "-wal") + "\n";
}

bool IsCatalogueStamped(const std::string& file) {
    // A stamp is one short line; anything else beside the catalogue (a FIFO, a device, a large
    // file) is no stamp, and the catalogue is checked whole.
    constexpr size_t kMaxStampBytes = 256;
    const int fd = win32::OpenRegularFile(StampFile(file));
    if (fd < 0) {
        return false;
    }
    std::string stamp;
    const win32::BoundedRead read = win32::ReadUpTo(fd, kMaxStampBytes, &stamp);
    close(fd);
    return read == win32::BoundedRead::Ok && stamp == CatalogueFilesState(file);
}

void StampCatalogue(const std::string& file) {
    // Written under a name of this process and renamed into place, so a reader meets the old stamp
    // or the new one, never half a line.
    const std::string temp = StampFile(file) + ".tmp-" + std::to_string(getpid());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << CatalogueFilesState(file);
        if (!out.flush()) {
            std::remove(temp.c_str());
            return;
        }
    }
    if (std::rename(temp.c_str(), StampFile(file).c_str()) != 0) {
        std::remove(temp.c_str());
    }
}

void UnstampCatalogue(const std::string& file) {
    unlink(StampFile(file).c_str());
}
