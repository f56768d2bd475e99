// The Information page's dates and the sound recording's format line, free of any window.
#pragma once

#include <ctime>
#include <optional>

#include "platform/afx/String.h"
#include "platform/win32/WinTypes.h"

// Local midnight of the record's date (daylight saving decided by the C library, a day past
// its month's end rolled over into the next month). nullopt when a part is 0 or not a number
// (the date is missing), when the year is before 1900, the month outside 1 to 12 or the day
// outside 1 to 31, or when the C library cannot represent the day.
std::optional<SYSTEMTIME> RecordDateTime(const CString& year, const CString& month,
                                         const CString& day);

// A calendar time as local calendar fields.
SYSTEMTIME LocalSystemTime(time_t time);

struct DateTexts {
    CString year;   // "%.4d"
    CString month;  // "%.2d"
    CString day;    // "%.2d"
};
DateTexts RecordDateTexts(const SYSTEMTIME& date);

// "PCM , " + the mono text for one channel or the stereo text for any other count + " , " +
// "%d Hz , " + "%d " + the bit text. The format tag is not looked at.
CString AudioFormatText(int channels, int samplesPerSec, int bitsPerSample, const CString& mono,
                        const CString& stereo, const CString& bit);
