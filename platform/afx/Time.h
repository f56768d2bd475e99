// CTime: a calendar time value (seconds since 1970, UTC) shown in local time.
#pragma once

#include <ctime>

#include "String.h"
#include "platform/win32/WinTypes.h"

class CTime {
public:
    CTime() = default;
    explicit CTime(time_t t) : m_time(t) {}
    // Local time of the given fields; dst < 0 lets the C library decide daylight saving.
    // Throws CInvalidArgException, naming the date, for a year before 1900, a month outside 1
    // to 12, a day outside 1 to 31, or fields the C library cannot turn into a calendar time.
    CTime(int year, int month, int day, int hour, int minute, int second, int dst = -1);
    explicit CTime(const SYSTEMTIME& st, int dst = -1);

    static CTime GetCurrentTime() { return CTime(std::time(nullptr)); }
    time_t GetTime() const { return m_time; }
    // strftime-style text in local time, with the C library's current locale.
    CString Format(LPCTSTR format) const;
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;

private:
    std::tm Local() const;
    time_t m_time = 0;
};
