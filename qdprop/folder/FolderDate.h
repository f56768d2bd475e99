// The folder record's date and drive, without a window: its three date texts read as integers,
// the picker's starting time, the fields written back, and the drive root of a path.
#pragma once

#include <ctime>
#include <optional>

#include "platform/afx/String.h"
#include "platform/win32/WinTypes.h"

// The leading decimal number of the text (blanks and a sign allowed before it); 0 without one.
int LeadingInt(const CString& text);
// Local midnight of the record's date when all three parts are nonzero and form a date (year
// from 1900, month 1 to 12, day 1 to 31; a day past its month's end rolls into the next month);
// nullopt otherwise, and the caller takes the title path's modification time instead.
std::optional<time_t> RecordDate(const CString& year, const CString& month, const CString& day);
// The local calendar fields of a time.
SYSTEMTIME LocalSystemTime(time_t time);
// "%.4d", "%.2d", "%.2d" of the picker's fields.
void FormatDateFields(const SYSTEMTIME& time, CString& year, CString& month, CString& day);
// The path up to and including its first backslash; empty when it has none.
CString DriveRootOf(const CString& path);
