// The sound module (sound/SoundSystem.h), loaded once per process on first need from the
// platform's private folder, never from a search path. When it cannot be loaded, every sound
// call fails as if there were no sound device, and the loader's reason goes once to standard
// error.
#pragma once

#include "sound/SoundSystem.h"

namespace win32 {

class SoundModule {
public:
    struct Calls {
        decltype(&SoundHasDefaultInput) hasDefaultInput = nullptr;
        decltype(&SoundPlay) play = nullptr;
        decltype(&SoundCaptureStart) captureStart = nullptr;
        decltype(&SoundCaptureStop) captureStop = nullptr;
        decltype(&SoundReadFile) readFile = nullptr;
        decltype(&SoundWriteWav) writeWav = nullptr;
    };

    // The calls, loading the module on the first call; null when it cannot be loaded.
    static const Calls* Get();
};

}  // namespace win32
