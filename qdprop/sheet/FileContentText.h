// The texts of the File Content page, free of any window.
#pragma once

#include <cstdint>
#include <utility>

#include "platform/afx/String.h"
#include "platform/afx/Time.h"

// Unit choices of the page, as the combo lists them.
enum class SizeUnit { Pixel = 0, Inch = 1, Centimetre = 2 };

// "%d KB" of the size in kilobytes, truncated; 1 to 1023 bytes count as 1 KB. The size is
// the file's true 64-bit byte count, so a file of 2 GiB or more shows its real size.
CString SizeText(int64_t bytes);

// Pixels per metre to dots per inch, rounded half up: (ppm * 254 + 5000) / 10000, truncated
// toward zero. Computed in 64 bits so that a huge stored resolution cannot overflow.
int PelsPerMeterToDpi(int32_t pelsPerMeter);

// "%d x %d DPI".
CString ResolutionText(int dpiX, int dpiY);

// The width and height texts in the unit: "%d" pixels, else "%4.1f" inches or centimetres
// (the multiplication before the division, in double precision).
std::pair<CString, CString> DimensionTexts(int width, int height, SizeUnit unit, int dpiX,
                                           int dpiY);

// The leading decimal number of a stored text: white space, an optional sign, digits; no
// digits give 0 and values beyond 32 bits are clamped.
int DecimalValue(const CString& text);

// True when a stored year says the record has no date: empty or blank, or zeros alone ("0",
// "0000"). Any other text is a date, shown or reported as invalid.
bool IsNoStoredDate(const CString& year);

// "%A, %B %d %Y" in local time.
CString DateText(const CTime& time);
