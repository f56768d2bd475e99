// The voice library's two operations, each taking the full path of a WAV file (a drive path
// or a Linux path) as a zero-terminated wide string. Called on the user-interface thread;
// both return when they are done.
#pragma once

#include "platform/win32/WinTypes.h"

extern "C" {

// Ordinal 4, record: runs the recorder's modal window (Start/Stop, Save, Cancel) and, on
// Save, writes what was captured from the sound input into the file, replacing it atomically.
// Nonzero when a recording was saved there; zero for Cancel, nothing captured, or no input.
__attribute__((visibility("default"))) int QDVoiceRecord(LPCWSTR wavPath);
// Ordinal 2, play: plays the file on the sound output and returns when it has been played.
// Nonzero when it was played; zero when the file cannot be read or there is no output.
__attribute__((visibility("default"))) int QDVoicePlay(LPCWSTR wavPath);
}
