// While an object of this class lives, what the sound libraries write to standard error (the
// sound system's own diagnostics: dozens of lines on a machine without a sound card) goes to
// the log file that QDPROP_SOUND_LOG names, or nowhere when it names none. The process's
// standard error is restored when the object goes. One thread at a time.
#pragma once

namespace win32 {

class QuietSoundLibraries {
public:
    QuietSoundLibraries();
    ~QuietSoundLibraries();
    QuietSoundLibraries(const QuietSoundLibraries&) = delete;
    QuietSoundLibraries& operator=(const QuietSoundLibraries&) = delete;

private:
    int m_savedError = -1;
};

}  // namespace win32
