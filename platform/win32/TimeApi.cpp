/*
 * Converts between Unix time, file times and calendar fields by way of one signed 64-bit count of
 * ticks. Ticks and FromTicks split and join the two halves of a FILETIME, and the other functions
 * calculate on the count. Local file times are the same count shifted by the zone's offset, so
 * turning them into fields must not apply the zone again.
 */
#include "TimeApi.h"

namespace {

// Seconds between 1601-01-01 and 1970-01-01.
constexpr int64_t kEpochDelta = 11644473600LL;
constexpr int64_t kTicksPerSecond = 10000000LL;

int64_t Ticks(const FILETIME& t) {
    // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    // Counts from 2^63 up come out negative.
    return static_cast<int64_t>((static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime);
}

FILETIME FromTicks(int64_t ticks) {
    const auto u = static_cast<uint64_t>(ticks);
    return {static_cast<DWORD>(u & 0xFFFFFFFF), static_cast<DWORD>(u >> 32)};
}

// The offset is in seconds east of UTC, 3600 for a zone one hour ahead, with daylight saving as it
// stands at t.
long OffsetAt(time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm.tm_gmtoff;
}

}  // namespace

FILETIME UnixTimeToFileTime(time_t seconds, long nanoseconds) {
    // One tick is 100 nanoseconds, so what is left below that is dropped: 1970-01-01 plus 250 ns
    // gives 116444736000000002.
    return FromTicks((static_cast<int64_t>(seconds) + kEpochDelta) * kTicksPerSecond +
                     nanoseconds / 100);
}

BOOL FileTimeToLocalFileTime(const FILETIME* utc, FILETIME* local) {
    if (utc == nullptr || local == nullptr) {
        return FALSE;
    }
    const int64_t ticks = Ticks(*utc);
    const time_t seconds = static_cast<time_t>(ticks / kTicksPerSecond - kEpochDelta);
    *local = FromTicks(ticks + static_cast<int64_t>(OffsetAt(seconds)) * kTicksPerSecond);
    return TRUE;
}

BOOL LocalFileTimeToFileTime(const FILETIME* local, FILETIME* utc) {
    if (utc == nullptr || local == nullptr) {
        return FALSE;
    }
    const int64_t ticks = Ticks(*local);
    const time_t seconds = static_cast<time_t>(ticks / kTicksPerSecond - kEpochDelta);
    *utc = FromTicks(ticks - static_cast<int64_t>(OffsetAt(seconds)) * kTicksPerSecond);
    return TRUE;
}

BOOL FileTimeToSystemTime(const FILETIME* time, SYSTEMTIME* fields) {
    if (time == nullptr || fields == nullptr) {
        return FALSE;
    }
    const int64_t ticks = Ticks(*time);
    if (ticks < 0) {
        return FALSE;
    }
    const time_t seconds = static_cast<time_t>(ticks / kTicksPerSecond - kEpochDelta);
    std::tm tm{};
    // 30827 is the last year a SYSTEMTIME may hold.
    if (gmtime_r(&seconds, &tm) == nullptr || tm.tm_year + 1900 > 30827) {
        return FALSE;
    }
    fields->wYear = static_cast<WORD>(tm.tm_year + 1900);
    fields->wMonth = static_cast<WORD>(tm.tm_mon + 1);
    fields->wDayOfWeek = static_cast<WORD>(tm.tm_wday);
    fields->wDay = static_cast<WORD>(tm.tm_mday);
    fields->wHour = static_cast<WORD>(tm.tm_hour);
    fields->wMinute = static_cast<WORD>(tm.tm_min);
    fields->wSecond = static_cast<WORD>(tm.tm_sec);
    // 10000 ticks make a millisecond: 12345678 ticks are 1234 ms, which leaves 234 within the
    // second.
    fields->wMilliseconds = static_cast<WORD>((ticks / 10000) % 1000);
    return TRUE;
}

BOOL SystemTimeToFileTime(const SYSTEMTIME* fields, FILETIME* time) {
    if (fields == nullptr || time == nullptr || fields->wMonth < 1 || fields->wMonth > 12 ||
        fields->wDay < 1 || fields->wDay > 31 || fields->wYear < 1601) {
        return FALSE;
    }
    std::tm tm{};
    tm.tm_year = fields->wYear - 1900;
    tm.tm_mon = fields->wMonth - 1;
    tm.tm_mday = fields->wDay;
    tm.tm_hour = fields->wHour;
    tm.tm_min = fields->wMinute;
    tm.tm_sec = fields->wSecond;
    // timegm reads the fields as UTC, whatever the local zone. wDayOfWeek is not used.
    const time_t seconds = timegm(&tm);
    *time = FromTicks((static_cast<int64_t>(seconds) + kEpochDelta) * kTicksPerSecond +
                      static_cast<int64_t>(fields->wMilliseconds) * 10000);
    return TRUE;
}

void GetLocalTime(SYSTEMTIME* fields) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    FILETIME utc = UnixTimeToFileTime(now.tv_sec, now.tv_nsec);
    FILETIME local;
    // The zone is added here, once; FileTimeToSystemTime then splits the shifted time with
    // gmtime_r.
    FileTimeToLocalFileTime(&utc, &local);
    FileTimeToSystemTime(&local, fields);
}
