// File times (100-nanosecond intervals since 1601, UTC) and their conversions.
#pragma once

#include <ctime>

#include "WinTypes.h"

FILETIME UnixTimeToFileTime(time_t seconds, long nanoseconds);
// Adds the local time zone's offset at that time (daylight saving included).
BOOL FileTimeToLocalFileTime(const FILETIME* utc, FILETIME* local);
BOOL LocalFileTimeToFileTime(const FILETIME* local, FILETIME* utc);
BOOL FileTimeToSystemTime(const FILETIME* time, SYSTEMTIME* fields);
BOOL SystemTimeToFileTime(const SYSTEMTIME* fields, FILETIME* time);
void GetLocalTime(SYSTEMTIME* fields);
