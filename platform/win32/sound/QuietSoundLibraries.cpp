/*
 * Switches descriptor 2 itself, so text that C libraries write past stdio is caught too; the
 * destructor puts the kept duplicate back.
 */
#include "QuietSoundLibraries.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace win32 {

QuietSoundLibraries::QuietSoundLibraries() {
    const char* log = std::getenv("QDPROP_SOUND_LOG");
    const bool toLog = log != nullptr && *log != 0;
    const int target = toLog ? ::open(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600)
                             : ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (target < 0) {
        return;
    }
    // Anything still buffered belongs to the old target, so it goes out before the switch.
    std::fflush(stderr);
    m_savedError = ::dup(STDERR_FILENO);
    if (m_savedError >= 0) {
        ::dup2(target, STDERR_FILENO);
    }
    ::close(target);
}

QuietSoundLibraries::~QuietSoundLibraries() {
    // Still -1 when the constructor redirected nothing.
    if (m_savedError < 0) {
        return;
    }
    std::fflush(stderr);
    ::dup2(m_savedError, STDERR_FILENO);
    ::close(m_savedError);
}

}  // namespace win32
