/*
 * Copies a text whole or not at all; 0 is returned alike for a null buffer, an empty text and one
 * too long.
 */
#include "HostBuffer.h"

#include <cwchar>

int FillHostBuffer(LPWSTR buffer, const std::wstring& text) {
    if (buffer == nullptr) {
        return 0;
    }
    if (text.size() >= static_cast<size_t>(kQdcBufferSize)) {
        buffer[0] = 0;
        return 0;
    }
    std::wmemcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<int>(text.size());
}
