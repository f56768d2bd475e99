/*
 * Converts between calendar fields in local time and a stored time_t. Construction goes through
 * mktime, and the getters and Format convert back through Local on each call, so no broken-down
 * time is kept.
 */
#include "Time.h"

#include <cwchar>

#include "Exception.h"

CTime::CTime(int year, int month, int day, int hour, int minute, int second, int dst) {
    const auto invalid = [&] {
        return CInvalidArgException(CString::Formatted(
            L"The date %d-%02d-%02d cannot be shown: a date needs a year from 1900, a month "
            L"from 1 to 12 and a day from 1 to 31.",
            year, month, day));
    };
    if (year < 1900 || month < 1 || month > 12 || day < 1 || day > 31) {
        throw invalid();
    }
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = dst;
    // mktime normalizes the fields: 31 April passes the checks above and becomes 1 May.
    const time_t t = std::mktime(&tm);
    if (t == static_cast<time_t>(-1)) {
        throw invalid();
    }
    m_time = t;
}

CTime::CTime(const SYSTEMTIME& st, int dst)
    : CTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, dst) {}

std::tm CTime::Local() const {
    std::tm tm{};
    localtime_r(&m_time, &tm);
    return tm;
}

CString CTime::Format(LPCTSTR format) const {
    const std::tm tm = Local();
    wchar_t buffer[256];
    // wcsftime returns 0 when the text does not fit in the buffer, which gives an empty string.
    const size_t n = std::wcsftime(buffer, 256, format, &tm);
    return CString(std::wstring(buffer, n));
}

int CTime::GetYear() const { return Local().tm_year + 1900; }
int CTime::GetMonth() const { return Local().tm_mon + 1; }
int CTime::GetDay() const { return Local().tm_mday; }
