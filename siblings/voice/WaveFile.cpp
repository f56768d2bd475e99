#include "WaveFile.h"

#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "platform/win32/RegularFile.h"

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
    SF_INFO info{};
    SNDFILE* file = sf_open_fd(fd, SFM_READ, &info, SF_FALSE);
    if (file == nullptr) {
        close(fd);
        return std::nullopt;
    }
    WaveData data;
    data.sampleRate = info.samplerate;
    data.channels = info.channels;
    std::vector<int16_t> block(4096 * static_cast<size_t>(std::max(1, info.channels)));
    for (;;) {
        const sf_count_t frames = sf_readf_short(
            file, block.data(), static_cast<sf_count_t>(block.size()) / std::max(1, info.channels));
        if (frames <= 0) {
            break;
        }
        data.samples.insert(data.samples.end(), block.begin(),
                            block.begin() + frames * info.channels);
    }
    sf_close(file);
    close(fd);
    if (data.sampleRate <= 0 || data.channels <= 0) {
        return std::nullopt;
    }
    return data;
}

bool WriteWave(const std::string& path, const WaveData& data) {
    if (data.sampleRate <= 0 || data.channels <= 0) {
        return false;
    }
    const std::string temp = path + ".rec-" + std::to_string(getpid());
    SF_INFO info{};
    info.samplerate = data.sampleRate;
    info.channels = data.channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(temp.c_str(), SFM_WRITE, &info);
    if (file == nullptr) {
        return false;
    }
    const sf_count_t frames = static_cast<sf_count_t>(data.samples.size()) / data.channels;
    const bool written = sf_writef_short(file, data.samples.data(), frames) == frames;
    sf_write_sync(file);
    const bool closed = sf_close(file) == 0;
    if (!written || !closed || std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}
