// The sound devices as the host configures them: a WAV file that stands for the sound input
// and a file that stands for the sound output, so that recording and playing work on machines
// without sound hardware. With none configured, the system's default devices (PortAudio, in the
// sound module, SoundModule.h) are meant.
#pragma once

#include <string>

namespace win32 {

class MediaDevices {
public:
    // The process-wide configuration; starts with none configured.
    static MediaDevices& Instance();

    // Linux paths; empty selects the system's default device.
    void SetCaptureSource(std::string path) { m_captureSource = std::move(path); }
    void SetPlaybackSink(std::string path) { m_playbackSink = std::move(path); }
    const std::string& CaptureSource() const { return m_captureSource; }
    const std::string& PlaybackSink() const { return m_playbackSink; }
    // Where the host names the capture source, for the message that no input is available.
    void SetCaptureSourceSetting(std::wstring where) { m_captureSourceSetting = std::move(where); }
    const std::wstring& CaptureSourceSetting() const { return m_captureSourceSetting; }

    // Whether there is a sound input to record from: the configured source file exists, or,
    // with none configured, the system has a default input device.
    bool HasCaptureDevice() const;

private:
    MediaDevices() = default;
    std::string m_captureSource;
    std::string m_playbackSink;
    std::wstring m_captureSourceSetting = L"in the host's settings";
};

}  // namespace win32
