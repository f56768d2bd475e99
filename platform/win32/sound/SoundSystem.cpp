/*
 * Plays and captures 16-bit sound through PortAudio, and reads and writes sound files through
 * libsndfile. Each device operation pairs a successful Pa_Initialize with one Pa_Terminate;
 * PortAudio counts these pairs, so they nest. A capture holds its own count from SoundCaptureStart
 * to SoundCaptureStop, and its heap-allocated Capture serves both as the caller's handle and as
 * the callback's context.
 */
#include "SoundSystem.h"

#include <portaudio.h>
#include <sndfile.h>

#include <algorithm>

#include "QuietSoundLibraries.h"

namespace {

constexpr unsigned long kPlayBlockFrames = 4096;
constexpr sf_count_t kReadBlockFrames = 4096;

// The callback reads this through a raw pointer, so it has to outlive the stream: it is deleted
// only after the stream is closed.
struct Capture {
    PaStream* stream = nullptr;
    int channels = 1;
    SoundInputFn onInput = nullptr;
    void* context = nullptr;
};

int OnInput(const void* input, void*, unsigned long frames, const PaStreamCallbackTimeInfo*,
            PaStreamCallbackFlags, void* self) {
    const auto* capture = static_cast<const Capture*>(self);
    // A null buffer is skipped without ending the capture. The count passed on is in frames: 256
    // stereo frames are 512 samples.
    if (input != nullptr) {
        capture->onInput(capture->context, static_cast<const int16_t*>(input), frames);
    }
    return paContinue;
}

}  // namespace

BOOL SoundHasDefaultInput() {
    const win32::QuietSoundLibraries quiet;
    if (Pa_Initialize() != paNoError) {
        return FALSE;
    }
    const bool found = Pa_GetDefaultInputDevice() != paNoDevice;
    Pa_Terminate();
    return found ? TRUE : FALSE;
}

BOOL SoundPlay(const int16_t* samples, size_t frames, int channels, int sampleRate) {
    const win32::QuietSoundLibraries quiet;
    if (Pa_Initialize() != paNoError) {
        return FALSE;
    }
    PaStream* stream = nullptr;
    // With no callback given, the stream is a blocking one that Pa_WriteStream feeds at the pace
    // of the device.
    bool played = Pa_OpenDefaultStream(&stream, 0, channels, paInt16, sampleRate, kPlayBlockFrames,
                                       nullptr, nullptr) == paNoError &&
                  Pa_StartStream(stream) == paNoError;
    for (size_t at = 0; played && at < frames; at += kPlayBlockFrames) {
        // The last block may be short: 10000 frames go out as 4096, 4096 and 1808.
        const size_t n = std::min<size_t>(kPlayBlockFrames, frames - at);
        // The position counts frames, so frame 4096 of a stereo sound is sample 8192.
        const PaError e = Pa_WriteStream(stream, samples + at * static_cast<size_t>(channels),
                                         static_cast<unsigned long>(n));
        // An underflow reports a gap before this block, not a refused block, so playing goes on.
        played = e == paNoError || e == paOutputUnderflowed;
    }
    if (stream != nullptr) {
        // Stopping waits until the queued samples have been played; aborting would cut off the end
        // of the sound.
        Pa_StopStream(stream);
        Pa_CloseStream(stream);
    }
    Pa_Terminate();
    return played ? TRUE : FALSE;
}

void* SoundCaptureStart(int sampleRate, int channels, SoundInputFn onInput, void* context) {
    if (onInput == nullptr) {
        return nullptr;
    }
    const win32::QuietSoundLibraries quiet;
    if (Pa_Initialize() != paNoError) {
        return nullptr;
    }
    // Made before the stream is opened, because the callback can run as soon as the stream starts.
    auto* capture = new Capture{nullptr, channels, onInput, context};
    if (Pa_OpenDefaultStream(&capture->stream, channels, 0, paInt16, sampleRate,
                             paFramesPerBufferUnspecified, &OnInput, capture) != paNoError ||
        Pa_StartStream(capture->stream) != paNoError) {
        // Non-null here means that the stream opened but did not start.
        if (capture->stream != nullptr) {
            Pa_CloseStream(capture->stream);
        }
        Pa_Terminate();
        delete capture;
        return nullptr;
    }
    return capture;
}

void SoundCaptureStop(void* handle) {
    auto* capture = static_cast<Capture*>(handle);
    if (capture == nullptr) {
        return;
    }
    const win32::QuietSoundLibraries quiet;
    // Stopping comes first: once it returns, no callback is running that could still use the
    // Capture deleted below.
    Pa_StopStream(capture->stream);
    Pa_CloseStream(capture->stream);
    Pa_Terminate();
    delete capture;
}

BOOL SoundReadFile(int fd, int* sampleRate, int* channels, std::vector<int16_t>* samples) {
    if (sampleRate == nullptr || channels == nullptr || samples == nullptr) {
        return FALSE;
    }
    SF_INFO info{};
    // SF_FALSE keeps sf_close from closing the caller's descriptor.
    SNDFILE* file = sf_open_fd(fd, SFM_READ, &info, SF_FALSE);
    if (file == nullptr) {
        return FALSE;
    }
    const int perFrame = std::max(1, info.channels);
    std::vector<int16_t> block(static_cast<size_t>(kReadBlockFrames) * static_cast<size_t>(perFrame));
    samples->clear();
    for (;;) {
        const sf_count_t frames = sf_readf_short(file, block.data(), kReadBlockFrames);
        if (frames <= 0) {
            break;
        }
        samples->insert(samples->end(), block.begin(), block.begin() + frames * perFrame);
    }
    sf_close(file);
    *sampleRate = info.samplerate;
    *channels = info.channels;
    return TRUE;
}

BOOL SoundWriteWav(const char* path, int sampleRate, int channels, const int16_t* samples, size_t frames) {
    if (path == nullptr) {
        return FALSE;
    }
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path, SFM_WRITE, &info);
    if (file == nullptr) {
        return FALSE;
    }
    // A short count, as on a full disk, is a failure, but the file is still synced and closed.
    const bool written = sf_writef_short(file, samples, static_cast<sf_count_t>(frames)) ==
                         static_cast<sf_count_t>(frames);
    sf_write_sync(file);
    const bool closed = sf_close(file) == 0;
    return written && closed ? TRUE : FALSE;
}
