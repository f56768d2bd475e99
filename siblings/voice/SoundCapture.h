// Capturing sound between Start and Stop: from the host's capture source file when one is
// configured (its whole sound is what was "heard"), else from the default sound input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>

#include "WaveFile.h"

class SoundCapture {
public:
    SoundCapture() = default;
    ~SoundCapture();
    SoundCapture(const SoundCapture&) = delete;
    SoundCapture& operator=(const SoundCapture&) = delete;

    // False when there is nothing to capture from.
    bool Start();
    void Stop();
    bool IsRunning() const { return m_running; }
    // What was captured so far, in the capture's format.
    WaveData Captured() const;

private:
    // From the sound system's thread.
    static void OnInput(void* self, const int16_t* samples, size_t frames);
    void CloseStream();

    mutable std::mutex m_mutex;
    WaveData m_data;
    void* m_stream = nullptr;  // the sound module's capture while capturing from the device
    bool m_running = false;
    bool m_fromSource = false;
};
