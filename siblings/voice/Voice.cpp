#include "Voice.h"

#include <portaudio.h>

#include "RecorderWindow.h"
#include "WaveFile.h"
#include "platform/win32/DriveNamespace.h"
#include "platform/win32/MediaDevices.h"
#include "platform/win32/QuietSoundLibraries.h"

namespace {

constexpr unsigned long kPlayBlockFrames = 4096;

std::optional<std::string> LinuxPathOf(LPCWSTR wavPath) {
    if (wavPath == nullptr || *wavPath == 0) {
        return std::nullopt;
    }
    return win32::DriveNamespace::Instance().Resolve(wavPath);
}

bool PlayOnDevice(const WaveData& data) {
    const win32::QuietSoundLibraries quiet;
    if (Pa_Initialize() != paNoError) {
        return false;
    }
    PaStream* stream = nullptr;
    bool played = Pa_OpenDefaultStream(&stream, 0, data.channels, paInt16, data.sampleRate,
                                       kPlayBlockFrames, nullptr, nullptr) == paNoError &&
                  Pa_StartStream(stream) == paNoError;
    const size_t frames = data.samples.size() / static_cast<size_t>(data.channels);
    for (size_t at = 0; played && at < frames; at += kPlayBlockFrames) {
        const size_t n = std::min<size_t>(kPlayBlockFrames, frames - at);
        const PaError e = Pa_WriteStream(stream, data.samples.data() + at * data.channels,
                                         static_cast<unsigned long>(n));
        played = e == paNoError || e == paOutputUnderflowed;
    }
    if (stream != nullptr) {
        Pa_StopStream(stream);
        Pa_CloseStream(stream);
    }
    Pa_Terminate();
    return played;
}

}  // namespace

extern "C" {

int QDVoiceRecord(LPCWSTR wavPath) {
    const std::optional<std::string> path = LinuxPathOf(wavPath);
    if (!path) {
        return 0;
    }
    CRecorderWindow recorder(*path);
    return recorder.Run() ? 1 : 0;
}

int QDVoicePlay(LPCWSTR wavPath) {
    const std::optional<std::string> path = LinuxPathOf(wavPath);
    if (!path) {
        return 0;
    }
    const std::optional<WaveData> data = ReadWave(*path);
    if (!data) {
        return 0;
    }
    // The playback sink stands for the speakers: what was played lands there as a WAV file.
    const std::string& sink = win32::MediaDevices::Instance().PlaybackSink();
    if (!sink.empty()) {
        return WriteWave(sink, *data) ? 1 : 0;
    }
    return PlayOnDevice(*data) ? 1 : 0;
}
}
