// The inbox registry: which folders are registered, which of them are inboxes, and each one's
// inbox settings, kept in the host's inbox registry file (section "InboxEntry" and one section
// per folder, named by its path) and limited by "LimitCount" of the inbox limit file. Every
// access goes through the profile functions, key by key; a missing file, section or key reads as
// its default. Entries are only ever appended, never removed.
//
// An operation that reads and writes is one step of the file (ProfileTransaction), so that
// concurrent dialogs lose nothing; a caller that runs several of them as one sequence opens a
// ProfileTransaction of its own around them. Writes answer FALSE when they could not be stored
// (GetLastError says why); nothing of the step is stored then.
#pragma once

#include "InboxSettings.h"
#include "platform/afx/Time.h"

struct InboxEntry {
    int nIndex = -1;   // the entry's number in "InboxEntry", -1 when the folder has none
    CString strValue;  // the path as stored: the name of the folder's section
};

namespace InboxRegistry {

// The inbox registry file's full path from the host (QDC_GetQDINIFileName 17); empty if none.
CString GetInboxRegistryPath();
// The first entry whose stored path equals `path` without regard to case; nIndex -1 if none.
InboxEntry FindInboxEntry(LPCWSTR file, LPCWSTR path);
// Stores `path` under the next entry number and raises "Count"; returns that number, or -1
// when it could not be stored. It does not look for an equal entry first.
int AppendInboxEntry(LPCWSTR file, LPCWSTR path);
// TRUE when "LimitCount" of the inbox limit file is above 0 and "ActiveCount" has reached it.
BOOL IsInboxLimitReached(LPCWSTR file);
// The stored path of entry `index`: the folder section's name; empty when there is none.
CString GetInboxSection(LPCWSTR file, int index);
// "SetAsInbox" "1". The caller keeps "ActiveCount".
BOOL MarkInbox(LPCWSTR file, LPCWSTR section);
// "SetAsInbox" "0" and every setting cleared; the section and its entry stay.
BOOL UnmarkInbox(LPCWSTR file, LPCWSTR section);
// "SetAsInbox" of the section, 0 when absent.
BOOL IsMarkedInbox(LPCWSTR file, LPCWSTR section);
// TRUE when "AttachMail" or "AttachFolder" of the section is set: the inbox has a source.
BOOL HasInboxSource(LPCWSTR file, LPCWSTR section);
// The three flags and the two folder texts; the identifiers stay empty.
InboxSettings ReadInboxSettings(LPCWSTR file, LPCWSTR section);
// Stores the settings; "TimeFrom" becomes `now` when the e-mail option is on. Keys of a switched
// off option keep their values, and empty identifiers do not replace stored ones.
BOOL WriteInboxSettings(LPCWSTR file, LPCWSTR section, const InboxSettings& settings,
                         const CTime& now = CTime::GetCurrentTime());

// "ActiveCount" of "InboxEntry", 0 when absent.
int GetActiveCount(LPCWSTR file);
// Stores the count, never below 0: a negative count would let one folder too many past the
// limit.
BOOL SetActiveCount(LPCWSTR file, int count);

}  // namespace InboxRegistry
