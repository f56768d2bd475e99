/*
 * Proves early that a report can be created, then swaps the finished one in at the end. The
 * constructor and Write share MakeTemporary, so the probe tries the same folder and name pattern
 * as the real write. Nothing stays open between the two, so Write can still fail and says so by
 * its result.
 */
#include "ReportFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "InputFile.h"
#include "ToolError.h"

namespace {

// A new file beside `path`, open for writing; -1 with errno set when none can be made.
int MakeTemporary(const std::string& path, std::string* name) {
    const std::filesystem::path p(path);
    // A bare name such as r.json has no parent, so the template becomes ./.r.json.XXXXXX; the
    // report's own folder keeps the later rename on one file system.
    const std::filesystem::path folder = p.parent_path().empty() ? "." : p.parent_path();
    *name = (folder / ("." + p.filename().string() + ".XXXXXX")).string();
    return mkostemp(name->data(), O_CLOEXEC);
}

mode_t NewFileMode() {
    // The mask can be read only by setting it, so it is put straight back; 022 gives 0666 & ~022 =
    // 0644.
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

ReportFile::ReportFile(std::string path) : m_path(std::move(path)) {
    if (m_path.empty()) {
        return;
    }
    bool exists = false;
    if (const auto kind = NotARegularFile(m_path, &exists)) {
        throw BadInput("the JSON report is " + *kind + ", not a regular file: " + m_path);
    }
    // The one sure test that the report can be written: make a file where it will be made.
    std::string probe;
    const int fd = MakeTemporary(m_path, &probe);
    if (fd < 0) {
        throw BadInput("cannot write the JSON report " + m_path + ": " + std::strerror(errno));
    }
    close(fd);
    unlink(probe.c_str());
}

bool ReportFile::Write(const std::string& text, std::string* error) const {
    std::string temp;
    const int fd = MakeTemporary(m_path, &temp);
    if (fd < 0) {
        *error = std::strerror(errno);
        return false;
    }
    // The cause is passed in because close and unlink may change errno.
    const auto fail = [&](int cause) {
        *error = std::strerror(cause);
        close(fd);
        unlink(temp.c_str());
        return false;
    };
    for (size_t done = 0; done < text.size();) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return fail(n == 0 ? ENOSPC : errno);
        }
        done += static_cast<size_t>(n);
    }
    // mkostemp makes the file with mode 0600, so the usual mode is set here; the data is flushed
    // before the rename exposes it.
    if (fchmod(fd, NewFileMode()) != 0 || fsync(fd) != 0) {
        return fail(errno);
    }
    // The descriptor is given up by close, so a failure here must not go through fail, which would
    // close it again.
    if (close(fd) != 0 || rename(temp.c_str(), m_path.c_str()) != 0) {
        *error = std::strerror(errno);
        unlink(temp.c_str());
        return false;
    }
    return true;
}
