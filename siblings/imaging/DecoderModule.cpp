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
    HMODULE module = LoadLibraryW(kModuleName);
    if (module == nullptr) {
        loaded.problem = L"the picture decoders cannot be loaded: " + win32::Widen(LoadLibraryProblem());
    } else if (!GetProcAddressAs(module, "ImgDecodeSize", loaded.calls.size) ||
               !GetProcAddressAs(module, "ImgDecodeThumbnail", loaded.calls.thumbnail) ||
               !GetProcAddressAs(module, "ImgDecodeRescale", loaded.calls.rescale)) {
        loaded.problem = std::wstring(L"the picture decoders cannot be loaded: ") + kModuleName +
                         L" lacks the decoders' calls";
        FreeLibrary(module);
    } else {
        // Kept for the life of the process: the image library cannot be started twice.
        loaded.ok = true;
    }
    if (!loaded.ok) {
        std::fprintf(stderr, "imaging: %s\n", win32::Narrow(loaded.problem).c_str());
    }
    return loaded;
}

std::atomic<const Loaded*> g_loaded{nullptr};

}  // namespace

const DecoderModule::Calls* DecoderModule::Get() {
    static const Loaded loaded = Load();
    g_loaded = &loaded;
    return loaded.ok ? &loaded.calls : nullptr;
}

std::wstring DecoderModule::Problem() {
    const Loaded* loaded = g_loaded.load();
    return loaded != nullptr ? loaded->problem : std::wstring();
}
