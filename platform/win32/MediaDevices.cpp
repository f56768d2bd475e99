#include "MediaDevices.h"

#include <portaudio.h>
#include <sys/stat.h>

#include "QuietSoundLibraries.h"

namespace win32 {

MediaDevices& MediaDevices::Instance() {
    static MediaDevices devices;
    return devices;
}

bool MediaDevices::HasCaptureDevice() const {
    if (!m_captureSource.empty()) {
        struct stat st {};
        return stat(m_captureSource.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    }
    const QuietSoundLibraries quiet;
    if (Pa_Initialize() != paNoError) {
        return false;
    }
    const bool found = Pa_GetDefaultInputDevice() != paNoDevice;
    Pa_Terminate();
    return found;
}

}  // namespace win32
