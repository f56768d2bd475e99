#include "WaveFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "platform/win32/RegularFile.h"
#include "platform/win32/SoundModule.h"

std::optional<WaveData> ReadWave(const std::string& path) {
    // Opened by us: libsndfile would wait on a FIFO and read a device without end.
    const int fd = win32::OpenRegularFile(path);
    struct stat st {};
    if (fd < 0 || fstat(fd, &st) != 0 || st.st_size > kMaxWaveBytes) {
        if (fd >= 0) {
            close(fd);
        }
        return std::nullopt;
    }
    const win32::SoundModule::Calls* sound = win32::SoundModule::Get();
    WaveData data;
    const bool read = sound != nullptr && sound->readFile(fd, &data.sampleRate, &data.channels, &data.samples);
    close(fd);
    if (!read || data.sampleRate <= 0 || data.channels <= 0) {
        return std::nullopt;
    }
    return data;
}

bool WriteWave(const std::string& path, const WaveData& data) {
    if (data.sampleRate <= 0 || data.channels <= 0) {
        return false;
    }
    const std::string temp = path + ".rec-" + std::to_string(getpid());
    const win32::SoundModule::Calls* sound = win32::SoundModule::Get();
    const size_t frames = data.samples.size() / static_cast<size_t>(data.channels);
    const bool written = sound != nullptr &&
                         sound->writeWav(temp.c_str(), data.sampleRate, data.channels, data.samples.data(), frames);
    if (!written || std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}
