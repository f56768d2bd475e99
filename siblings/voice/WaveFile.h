// WAV files as 16-bit samples, through libsndfile (in the sound module, SoundModule.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct WaveData {
    int sampleRate = 0;
    int channels = 0;
    std::vector<int16_t> samples;  // interleaved
    double Seconds() const {
        return sampleRate > 0 && channels > 0
                   ? static_cast<double>(samples.size()) / channels / sampleRate
                   : 0.0;
    }
};

// The largest sound file read: about 25 minutes of CD-quality stereo, held in memory whole.
constexpr long long kMaxWaveBytes = 256LL << 20;

// Any sound file libsndfile reads, converted to 16-bit samples; nullopt when it cannot, and
// for anything but a regular file of at most kMaxWaveBytes.
std::optional<WaveData> ReadWave(const std::string& path);
// Writes a 16-bit PCM WAV file beside the target and renames it into place, so a failure
// leaves the old file as it was. False on any failure.
bool WriteWave(const std::string& path, const WaveData& data);
