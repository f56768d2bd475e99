#include "SoundCapture.h"

#include "platform/win32/MediaDevices.h"
#include "platform/win32/SoundModule.h"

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
    const win32::SoundModule::Calls* sound = win32::SoundModule::Get();
    void* stream = sound != nullptr ? sound->captureStart(kDeviceRate, kDeviceChannels, &SoundCapture::OnInput, this)
                                    : nullptr;
    if (stream == nullptr) {
        return false;
    }
    m_data.sampleRate = kDeviceRate;
    m_data.channels = kDeviceChannels;
    m_stream = stream;
    m_running = true;
    return true;
}

void SoundCapture::OnInput(void* self, const int16_t* samples, size_t frames) {
    auto* capture = static_cast<SoundCapture*>(self);
    std::lock_guard<std::mutex> lock(capture->m_mutex);
    capture->m_data.samples.insert(capture->m_data.samples.end(), samples, samples + frames * kDeviceChannels);
}

void SoundCapture::CloseStream() {
    if (m_stream == nullptr) {
        return;
    }
    // Loaded when the stream was started, so it is there.
    win32::SoundModule::Get()->captureStop(m_stream);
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
