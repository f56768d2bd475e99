// Checks of the inbox settings that need no window: whether the mail program is there, and
// whether the inbox drive has room for the files of a fax or special folder.
#pragma once

#include "platform/win32/WinTypes.h"

// Nonzero when the mail program's application path is registered and its file exists, or,
// failing that, when its automation class is registered.
BOOL IsOutlookInstalled();

// Answers for an inbox folder and the source folder whose files would move into it:
constexpr int kInboxSpaceUnknown = -1;  // not determined (no drive, no free-space answer)
constexpr int kInboxSpaceShort = 0;     // the available bytes plus a margin do not exceed them
constexpr int kInboxSpaceEnough = 1;    // room enough, or the same drive (same first three
                                        // characters, letter case counting)
// Adds up the sizes of the files directly in `source` (subfolders not entered; the low 32 bits
// of each size) against the bytes available on the inbox's drive plus 1,024,000.
int CheckInboxSpace(LPCWSTR inbox, LPCWSTR source);
