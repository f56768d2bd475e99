/*
 * Looks texts up through QDC_LoadStringFromFile and fills their placeholder by plain replacement.
 */
#include "HostText.h"

#include "Hostkit.h"

std::wstring HostText(const wchar_t* section, const wchar_t* key, const wchar_t* english) {
    wchar_t buffer[kQdcBufferSize] = {};
    if (QDC_LoadStringFromFile(buffer, section, key, 0) == 0 || buffer[0] == 0) {
        return english;
    }
    return buffer;
}

std::wstring WithValue(std::wstring text, const std::wstring& value) {
    // Without a "%s" the value is dropped and the text comes back unchanged.
    if (const size_t at = text.find(L"%s"); at != std::wstring::npos) {
        text.replace(at, 2, value);
    }
    return text;
}
