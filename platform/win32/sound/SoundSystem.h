// The system's sound devices (PortAudio) and sound files (libsndfile) as a module of their own,
// libqdsound.so, the one part of the platform that links them and the libraries they bring (the
// sound servers' clients, the codecs). Loaded on the first call that needs them (SoundModule.h),
// so a process that records, plays and checks nothing never loads them. Samples are 16-bit and
// interleaved. What the sound libraries print goes where QuietSoundLibraries.h says.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/win32/WinTypes.h"

extern "C" {

// Whether the system has a default sound input.
BOOL SoundHasDefaultInput();
// Plays the samples on the default output, returning when they are played; FALSE when they
// cannot be.
BOOL SoundPlay(const int16_t* samples, size_t frames, int channels, int sampleRate);

// Called from the sound system's own thread with each block of captured samples.
using SoundInputFn = void (*)(void* context, const int16_t* samples, size_t frames);
// Starts capturing from the default input; null when it cannot. SoundCaptureStop ends it (no
// call of onInput after it returns) and releases it.
void* SoundCaptureStart(int sampleRate, int channels, SoundInputFn onInput, void* context);
void SoundCaptureStop(void* capture);

// Reads the sound file open on `fd` (any format libsndfile reads) to its end, converted to
// 16-bit samples; FALSE when it is none. The descriptor stays the caller's.
BOOL SoundReadFile(int fd, int* sampleRate, int* channels, std::vector<int16_t>* samples);
// Writes a 16-bit PCM WAV file at `path`, synced; FALSE on any failure (a part written stays).
BOOL SoundWriteWav(const char* path, int sampleRate, int channels, const int16_t* samples, size_t frames);

}  // extern "C"
