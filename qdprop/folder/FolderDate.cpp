/*
 * Converts between the record's three date texts and the time types used by the picker. RecordDate
 * parses the texts through LeadingInt, LocalSystemTime splits a time into local calendar fields,
 * and FormatDateFields turns such fields back into padded texts. The functions share no state.
 */
#include "FolderDate.h"

#include <cwchar>
#include <cwctype>

#include "platform/afx/Exception.h"
#include "platform/afx/Time.h"

int LeadingInt(const CString& text) {
    const wchar_t* p = text.GetString();
    while (std::iswspace(*p)) {
        ++p;
    }
    bool negative = false;
    if (*p == L'+' || *p == L'-') {
        negative = *p == L'-';
        ++p;
    }
    long long value = 0;
    for (; *p >= L'0' && *p <= L'9'; ++p) {
        // The wide type keeps this step from overflowing before the limit is tested: 2147483648 is
        // built from 214748364 and 8, then rejected.
        value = value * 10 + (*p - L'0');
        if (value > 0x7FFFFFFF) {
            return 0;  // no date part is this large; a huge number is no date at all
        }
    }
    return static_cast<int>(negative ? -value : value);
}

std::optional<time_t> RecordDate(const CString& year, const CString& month, const CString& day) {
    const int y = LeadingInt(year);
    const int m = LeadingInt(month);
    const int d = LeadingInt(day);
    if (y == 0 || m == 0 || d == 0) {
        return std::nullopt;
    }
    try {
        // The -1 leaves daylight saving to the library. Year 2023, month 2, day 31 gives 3 March.
        return CTime(y, m, d, 0, 0, 0, -1).GetTime();
    } catch (const CInvalidArgException&) {
        return std::nullopt;
    }
}

SYSTEMTIME LocalSystemTime(time_t time) {
    std::tm tm{};
    localtime_r(&time, &tm);
    SYSTEMTIME st;
    // tm counts years from 1900 and months from 0, so 124 and 2 become 2024 and 3.
    st.wYear = static_cast<WORD>(tm.tm_year + 1900);
    st.wMonth = static_cast<WORD>(tm.tm_mon + 1);
    st.wDayOfWeek = static_cast<WORD>(tm.tm_wday);
    st.wDay = static_cast<WORD>(tm.tm_mday);
    st.wHour = static_cast<WORD>(tm.tm_hour);
    st.wMinute = static_cast<WORD>(tm.tm_min);
    st.wSecond = static_cast<WORD>(tm.tm_sec);
    return st;
}

void FormatDateFields(const SYSTEMTIME& time, CString& year, CString& month, CString& day) {
    year.Format(L"%.4d", static_cast<int>(time.wYear));
    month.Format(L"%.2d", static_cast<int>(time.wMonth));
    day.Format(L"%.2d", static_cast<int>(time.wDay));
}

CString DriveRootOf(const CString& path) {
    const int slash = path.Find(L'\\');
    return slash < 0 ? CString() : path.Left(slash + 1);
}
