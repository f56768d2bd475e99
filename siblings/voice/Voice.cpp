#include "Voice.h"

#include "RecorderWindow.h"
#include "WaveFile.h"
#include "platform/win32/DriveNamespace.h"
#include "platform/win32/MediaDevices.h"
#include "platform/win32/SoundModule.h"

namespace {

std::optional<std::string> LinuxPathOf(LPCWSTR wavPath) {
    if (wavPath == nullptr || *wavPath == 0) {
        return std::nullopt;
    }
    return win32::DriveNamespace::Instance().Resolve(wavPath);
}

bool PlayOnDevice(const WaveData& data) {
    const win32::SoundModule::Calls* sound = win32::SoundModule::Get();
    return sound != nullptr &&
           sound->play(data.samples.data(), data.samples.size() / static_cast<size_t>(data.channels),
                       data.channels, data.sampleRate);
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
