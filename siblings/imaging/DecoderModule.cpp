/*
 * Loads the decoder module once and keeps the outcome, good or bad, in a function-local static
 * that Get fills on its first call, so a failed load is not tried again. Get publishes its address
 * through an atomic pointer, which lets Problem read the outcome without causing a load.
 */
#include "DecoderModule.h"

#include <atomic>
#include <cstdio>
#include <string>

#include "platform/win32/DriveNamespace.h"
#include "platform/win32/ModuleLoader.h"

namespace {

constexpr const wchar_t* kModuleName = L"libimgdecode.so";

struct Loaded {
    DecoderModule::Calls calls;
    bool ok = false;
    std::wstring problem;
};

Loaded Load() {
    Loaded loaded;
    // Kept for the life of the process: the image library cannot be started twice.
    const std::string problem = LoadModuleCalls(
        kModuleName, "decoders' calls", ModuleCall{"ImgDecodeSize", loaded.calls.size},
        ModuleCall{"ImgDecodeThumbnail", loaded.calls.thumbnail},
        ModuleCall{"ImgDecodeRescale", loaded.calls.rescale});
    loaded.ok = problem.empty();
    if (!loaded.ok) {
        loaded.problem = L"the picture decoders cannot be loaded: " + win32::Widen(problem);
        std::fprintf(stderr, "imaging: %s\n", win32::Narrow(loaded.problem).c_str());
    }
    return loaded;
}

std::atomic<const Loaded*> g_loaded{nullptr};

}  // namespace

const DecoderModule::Calls* DecoderModule::Get() {
    static const Loaded loaded = Load();
    // Every call stores the same address, so repeats change nothing; until the first store Problem
    // sees null and answers with empty text.
    g_loaded = &loaded;
    return loaded.ok ? &loaded.calls : nullptr;
}

std::wstring DecoderModule::Problem() {
    const Loaded* loaded = g_loaded.load();
    return loaded != nullptr ? loaded->problem : std::wstring();
}
