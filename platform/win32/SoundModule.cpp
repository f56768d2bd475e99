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
    HMODULE module = LoadLibraryW(kModuleName);
    std::string problem = module == nullptr ? LoadLibraryProblem() : std::string();
    if (module != nullptr &&
        (!GetProcAddressAs(module, "SoundHasDefaultInput", calls.hasDefaultInput) ||
         !GetProcAddressAs(module, "SoundPlay", calls.play) ||
         !GetProcAddressAs(module, "SoundCaptureStart", calls.captureStart) ||
         !GetProcAddressAs(module, "SoundCaptureStop", calls.captureStop) ||
         !GetProcAddressAs(module, "SoundReadFile", calls.readFile) ||
         !GetProcAddressAs(module, "SoundWriteWav", calls.writeWav))) {
        problem = "libqdsound.so lacks the sound calls";
    }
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
