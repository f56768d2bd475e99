#include "SoundModule.h"

#include <cstdio>
#include <string>

#include "ModuleLoader.h"

namespace win32 {
namespace {

constexpr const wchar_t* kModuleName = L"libqdsound.so";

const SoundModule::Calls* Load() {
    static SoundModule::Calls calls;
    // Kept for the life of the process: a capture may still run on the module's thread.
    const std::string problem = LoadModuleCalls(
        kModuleName, "sound calls", ModuleCall{"SoundHasDefaultInput", calls.hasDefaultInput},
        ModuleCall{"SoundPlay", calls.play}, ModuleCall{"SoundCaptureStart", calls.captureStart},
        ModuleCall{"SoundCaptureStop", calls.captureStop},
        ModuleCall{"SoundReadFile", calls.readFile}, ModuleCall{"SoundWriteWav", calls.writeWav});
    if (!problem.empty()) {
        std::fprintf(stderr, "sound: the sound devices and files cannot be used: %s\n", problem.c_str());
        return nullptr;
    }
    return &calls;
}

}  // namespace

const SoundModule::Calls* SoundModule::Get() {
    static const Calls* calls = Load();
    return calls;
}

}  // namespace win32
