/*
 * Converts between stored date parts, calendar fields and display text, and composes a sound
 * format line. Stored parts pass through DecimalValue before they are checked, so surrounding text
 * such as leading blanks is tolerated.
 */
#include "FileInfoText.h"

#include "FileContentText.h"

namespace {

constexpr int kFirstYear = 1900;

}  // namespace

std::optional<SYSTEMTIME> RecordDateTime(const CString& year, const CString& month,
                                         const CString& day) {
    const int y = DecimalValue(year);
    const int m = DecimalValue(month);
    const int d = DecimalValue(day);
    // DecimalValue gives 0 for text without digits, so a missing part and a literal zero end here
    // alike.
    if (y == 0 || m == 0 || d == 0) {
        return std::nullopt;
    }
    if (y < kFirstYear || m < 1 || m > 12 || d < 1 || d > 31) {
        return std::nullopt;
    }
    // The time fields stay zero, which means midnight. mktime normalizes the day: 30 February 2023
    // becomes 2 March 2023. The -1 makes it work out daylight saving for that date.
    std::tm tm{};
    tm.tm_year = y - kFirstYear;
    tm.tm_mon = m - 1;
    tm.tm_mday = d;
    tm.tm_isdst = -1;
    const time_t t = std::mktime(&tm);
    if (t == static_cast<time_t>(-1)) {
        return std::nullopt;
    }
    return LocalSystemTime(t);
}

SYSTEMTIME LocalSystemTime(time_t time) {
    std::tm tm{};
    localtime_r(&time, &tm);
    SYSTEMTIME st;
    // tm counts years from 1900 and months from 0, so 123 and 1 become 2023 and 2.
    st.wYear = static_cast<WORD>(tm.tm_year + kFirstYear);
    st.wMonth = static_cast<WORD>(tm.tm_mon + 1);
    st.wDayOfWeek = static_cast<WORD>(tm.tm_wday);
    st.wDay = static_cast<WORD>(tm.tm_mday);
    st.wHour = static_cast<WORD>(tm.tm_hour);
    st.wMinute = static_cast<WORD>(tm.tm_min);
    st.wSecond = static_cast<WORD>(tm.tm_sec);
    return st;
}

DateTexts RecordDateTexts(const SYSTEMTIME& date) {
    return {CString::Formatted(L"%.4d", static_cast<int>(date.wYear)),
            CString::Formatted(L"%.2d", static_cast<int>(date.wMonth)),
            CString::Formatted(L"%.2d", static_cast<int>(date.wDay))};
}

CString AudioFormatText(int channels, int samplesPerSec, int bitsPerSample, const CString& mono,
                        const CString& stereo, const CString& bit) {
    CString text = L"PCM , ";
    text += channels == 1 ? mono : stereo;
    text += L" , ";
    text += CString::Formatted(L"%d Hz , ", samplesPerSec);
    text += CString::Formatted(L"%d ", bitsPerSample);
    text += bit;
    return text;
}
