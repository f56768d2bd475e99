// The picture decoders (Decoders.h), loaded once per process on first need from the folder of
// the imaging library itself, never from a search path. When the module is missing or does not
// load, every call that needs pixels fails and Problem() says why, once also on standard error.
#pragma once

#include <string>

#include "Decoders.h"

class DecoderModule {
public:
    struct Calls {
        decltype(&ImgDecodeSize) size = nullptr;
        decltype(&ImgDecodeThumbnail) thumbnail = nullptr;
        decltype(&ImgDecodeRescale) rescale = nullptr;
    };

    // The decoders, loading them on the first call; null when they cannot be loaded.
    static const Calls* Get();
    // Why the decoders could not be loaded; empty when they loaded or were never asked for.
    static std::wstring Problem();
};
