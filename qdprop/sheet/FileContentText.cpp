/*
 * Turns sizes, resolutions, dimensions and dates into display text and parses stored numbers,
 * without touching a window or keeping state. Callers choose the unit and supply the resolution,
 * so each result depends on the arguments and, for dates, the local time settings.
 */
#include "FileContentText.h"

#include <climits>
#include <cwctype>

CString SizeText(int64_t bytes) {
    // 500 bytes become 1024 and show as 1 KB, while 0 stays 0 KB and 2047 truncates to 1 KB.
    if (bytes >= 1 && bytes <= 1023) {
        bytes = 1024;
    }
    return CString::Formatted(L"%lld KB", static_cast<long long>(bytes / 1024));
}

int PelsPerMeterToDpi(int32_t pelsPerMeter) {
    // 3780 pixels per metre give 965120 / 10000, which is 96 DPI.
    return static_cast<int>((static_cast<int64_t>(pelsPerMeter) * 254 + 5000) / 10000);
}

CString ResolutionText(int dpiX, int dpiY) { return CString::Formatted(L"%d x %d DPI", dpiX, dpiY); }

std::pair<CString, CString> DimensionTexts(int width, int height, SizeUnit unit, int dpiX,
                                           int dpiY) {
    switch (unit) {
        case SizeUnit::Pixel:
            return {CString::Formatted(L"%d", width), CString::Formatted(L"%d", height)};
        // Both DPI values must be nonzero here and for centimetres: 960 pixels at 96 DPI give 10.0
        // inches.
        case SizeUnit::Inch:
            return {CString::Formatted(L"%4.1f", static_cast<double>(width) / dpiX),
                    CString::Formatted(L"%4.1f", static_cast<double>(height) / dpiY)};
        case SizeUnit::Centimetre:
            return {CString::Formatted(L"%4.1f", width * 2.54 / dpiX),
                    CString::Formatted(L"%4.1f", height * 2.54 / dpiY)};
    }
    return {};
}

bool IsNoStoredDate(const CString& year) {
    for (const wchar_t* p = year; *p != 0; ++p) {
        if (!std::iswspace(*p) && *p != L'0') {
            return false;
        }
    }
    return true;
}

int DecimalValue(const CString& text) {
    const wchar_t* p = text;
    while (std::iswspace(*p)) {
        ++p;
    }
    bool negative = false;
    if (*p == L'+' || *p == L'-') {
        negative = *p == L'-';
        ++p;
    }
    int64_t value = 0;
    while (*p >= L'0' && *p <= L'9') {
        value = value * 10 + (*p - L'0');
        // Clamping after each digit keeps a long digit string from overflowing 64 bits. The limit
        // is one above INT_MAX so that a minus sign can still reach INT_MIN.
        if (value > static_cast<int64_t>(INT_MAX) + 1) {
            value = static_cast<int64_t>(INT_MAX) + 1;
        }
        ++p;
    }
    value = negative ? -value : value;
    if (value > INT_MAX) {
        value = INT_MAX;
    }
    return static_cast<int>(value);
}

CString DateText(const CTime& time) { return time.Format(L"%A, %B %d %Y"); }
