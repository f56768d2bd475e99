/*
 * Holds the process-wide sound configuration and tells whether there is an input to record from.
 */
#include "MediaDevices.h"

#include <sys/stat.h>

#include "SoundModule.h"

namespace win32 {

MediaDevices& MediaDevices::Instance() {
    static MediaDevices devices;
    return devices;
}

bool MediaDevices::HasCaptureDevice() const {
    // A configured source decides alone: if it is missing or a folder, the default input is not
    // tried.
    if (!m_captureSource.empty()) {
        struct stat st {};
        return stat(m_captureSource.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    }
    const SoundModule::Calls* sound = SoundModule::Get();
    return sound != nullptr && sound->hasDefaultInput();
}

}  // namespace win32
