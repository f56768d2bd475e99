#include "SoundCapture.h"

#include <portaudio.h>

#include "platform/win32/MediaDevices.h"
#include "platform/win32/QuietSoundLibraries.h"

namespace {

constexpr int kDeviceRate = 22050;
constexpr int kDeviceChannels = 1;

}  // namespace

SoundCapture::~SoundCapture() {
    Stop();
}

bool SoundCapture::Start() {
    if (m_running) {
        return true;
    }
    const std::string& source = win32::MediaDevices::Instance().CaptureSource();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_data = WaveData();
    if (!source.empty()) {
        m_fromSource = true;
        m_running = true;
        return true;
    }
    m_fromSource = false;
    const win32::QuietSoundLibraries quiet;
    if (Pa_Initialize() != paNoError) {
        return false;
    }
    PaStream* stream = nullptr;
    if (Pa_OpenDefaultStream(&stream, kDeviceChannels, 0, paInt16, kDeviceRate,
                             paFramesPerBufferUnspecified, &SoundCapture::OnInput,
                             this) != paNoError ||
        Pa_StartStream(stream) != paNoError) {
        if (stream != nullptr) {
            Pa_CloseStream(stream);
        }
        Pa_Terminate();
        return false;
    }
    m_data.sampleRate = kDeviceRate;
    m_data.channels = kDeviceChannels;
    m_stream = stream;
    m_running = true;
    return true;
}

int SoundCapture::OnInput(const void* input, void*, unsigned long frames,
                          const PaStreamCallbackTimeInfo*, PaStreamCallbackFlags, void* self) {
    auto* capture = static_cast<SoundCapture*>(self);
    if (input != nullptr) {
        const auto* samples = static_cast<const int16_t*>(input);
        std::lock_guard<std::mutex> lock(capture->m_mutex);
        capture->m_data.samples.insert(capture->m_data.samples.end(), samples,
                                       samples + frames * kDeviceChannels);
    }
    return paContinue;
}

void SoundCapture::CloseStream() {
    if (m_stream == nullptr) {
        return;
    }
    auto* stream = static_cast<PaStream*>(m_stream);
    const win32::QuietSoundLibraries quiet;
    Pa_StopStream(stream);
    Pa_CloseStream(stream);
    Pa_Terminate();
    m_stream = nullptr;
}

void SoundCapture::Stop() {
    if (!m_running) {
        return;
    }
    m_running = false;
    if (!m_fromSource) {
        CloseStream();
        return;
    }
    // The source file stands for everything the input heard while recording.
    std::optional<WaveData> heard = ReadWave(win32::MediaDevices::Instance().CaptureSource());
    std::lock_guard<std::mutex> lock(m_mutex);
    if (heard) {
        m_data = std::move(*heard);
    }
}

WaveData SoundCapture::Captured() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_data;
}
