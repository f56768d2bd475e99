/*
 * Keeps the list of registered folders and their inbox settings in a profile file. FindInboxEntry
 * or AppendInboxEntry yields an entry number, GetInboxSection turns it into the folder's stored
 * path, and that path names the section which the marking and settings functions work on. Nothing
 * is cached here, so values are read through the profile functions on each call. ActiveCount is
 * separate from the marks: a caller that changes one must change the other, or the limit check
 * counts wrongly.
 */
#include "InboxRegistry.h"

#include <algorithm>
#include <string>

#include "platform/win32/Profile.h"
#include "platform/win32/ProfileTransaction.h"
#include "siblings/hostkit/Hostkit.h"

namespace {

constexpr const wchar_t* kEntrySection = L"InboxEntry";
constexpr const wchar_t* kCountKey = L"Count";
constexpr const wchar_t* kActiveCountKey = L"ActiveCount";
constexpr const wchar_t* kLimitSection = L"InboxSetting";
constexpr const wchar_t* kLimitCountKey = L"LimitCount";
// Used when the limit key is missing; it is not above 0, so IsInboxLimitReached answers FALSE.
constexpr int kNoLimit = -1;

constexpr const wchar_t* kSetAsInbox = L"SetAsInbox";
constexpr const wchar_t* kAttachMail = L"AttachMail";
constexpr const wchar_t* kTimeFrom = L"TimeFrom";
constexpr const wchar_t* kMailFolder = L"MailFolder";
constexpr const wchar_t* kMailFolderEntryID = L"MailFolderEntryID";
constexpr const wchar_t* kMailFolderStoreID = L"MailFolderStoreID";
constexpr const wchar_t* kAttachFolder = L"AttachFolder";
constexpr const wchar_t* kLocalFolder = L"LocalFolder";
constexpr const wchar_t* kDoDispatch = L"DoDispatch";
constexpr const wchar_t* kTimeFromFormat = L"%m/%d/%Y %H:%M:%S";

constexpr int kIdInboxRegistry = kQdcInboxRegistryFile;
constexpr int kIdInboxLimit = kQdcInboxLimitFile;

// Cleared by UnmarkInbox, in this order, to these values.
struct ClearedKey {
    const wchar_t* key;
    const wchar_t* value;
};
// A key added to WriteInboxSettings must be listed here too, or its old value would survive when
// the folder stops being an inbox.
constexpr ClearedKey kUnmarked[] = {
    {kSetAsInbox, L"0"},   {kAttachMail, L"0"},       {kTimeFrom, L""},
    {kMailFolder, L""},    {kMailFolderEntryID, L""}, {kMailFolderStoreID, L""},
    {kAttachFolder, L"0"}, {kLocalFolder, L""},       {kDoDispatch, L"0"},
};

const wchar_t* Flag(BOOL on) {
    return on ? L"1" : L"0";
}

int ReadInt(LPCWSTR file, LPCWSTR section, LPCWSTR key, int defaultValue) {
    // The function returns an unsigned value; the cast brings back negatives such as kNoLimit.
    return static_cast<int>(GetPrivateProfileIntW(section, key, defaultValue, file));
}

BOOL WriteInt(LPCWSTR file, LPCWSTR section, LPCWSTR key, int value) {
    const std::wstring text = std::to_wstring(value);
    return WritePrivateProfileStringW(section, key, text.c_str(), file);
}

CString ReadText(LPCWSTR file, LPCWSTR section, LPCWSTR key) {
    wchar_t buffer[kQdcBufferSize] = {};
    // A missing key and an empty one both read as empty; text beyond the buffer is cut off.
    GetPrivateProfileStringW(section, key, L"", buffer, kQdcBufferSize, file);
    return CString(buffer);
}

BOOL WriteText(LPCWSTR file, LPCWSTR section, LPCWSTR key, LPCWSTR value) {
    return WritePrivateProfileStringW(section, key, value, file);
}

std::wstring EntryKey(int index) {
    return std::to_wstring(index);
}

}  // namespace

namespace InboxRegistry {

CString GetInboxRegistryPath() {
    wchar_t buffer[kQdcBufferSize] = {};
    QDC_GetQDINIFileName(kIdInboxRegistry, buffer, kQdcBufferSize);
    return CString(buffer);
}

// Numbers run from 0 to Count - 1. The result carries the stored spelling, since that names the
// section and may differ from `path` in letter case.
InboxEntry FindInboxEntry(LPCWSTR file, LPCWSTR path) {
    const int count = ReadInt(file, kEntrySection, kCountKey, 0);
    for (int i = 0; i < count; ++i) {
        const CString value = ReadText(file, kEntrySection, EntryKey(i).c_str());
        if (value.CompareNoCase(path) == 0) {
            return {i, value};
        }
    }
    return {};
}

// With Count 3 the path goes under key "3" and Count becomes 4. Both writes share one step,
// because an entry without the raised Count would not be found and the next append would overwrite
// it.
int AppendInboxEntry(LPCWSTR file, LPCWSTR path) {
    ProfileTransaction step(file);
    const int n = ReadInt(file, kEntrySection, kCountKey, 0);
    const BOOL isWritten = WriteText(file, kEntrySection, EntryKey(n).c_str(), path) &&
                           WriteInt(file, kEntrySection, kCountKey, n + 1);
    return isWritten && step.Commit() ? n : -1;
}

BOOL IsInboxLimitReached(LPCWSTR file) {
    const int active = ReadInt(file, kEntrySection, kActiveCountKey, 0);
    wchar_t limitFile[kQdcBufferSize] = {};
    QDC_GetQDINIFileNameEx(kIdInboxLimit, limitFile);
    const int limit = ReadInt(limitFile, kLimitSection, kLimitCountKey, kNoLimit);
    // With a limit of 5, four active inboxes leave room and five do not; a limit of 0 or less
    // means none.
    return limit > 0 && active >= limit;
}

CString GetInboxSection(LPCWSTR file, int index) {
    return ReadText(file, kEntrySection, EntryKey(index).c_str());
}

BOOL MarkInbox(LPCWSTR file, LPCWSTR section) {
    return WriteText(file, section, kSetAsInbox, L"1");
}

BOOL UnmarkInbox(LPCWSTR file, LPCWSTR section) {
    ProfileTransaction step(file);
    for (const ClearedKey& k : kUnmarked) {
        if (!WriteText(file, section, k.key, k.value)) {
            // Leaving without Commit drops the keys already written, so the section is not left
            // half cleared.
            return FALSE;
        }
    }
    return step.Commit();
}

BOOL IsMarkedInbox(LPCWSTR file, LPCWSTR section) {
    return ReadInt(file, section, kSetAsInbox, 0) != 0;
}

// Looks only at the two switches, not at whether a folder text is stored with them.
BOOL HasInboxSource(LPCWSTR file, LPCWSTR section) {
    return ReadInt(file, section, kAttachMail, 0) != 0 ||
           ReadInt(file, section, kAttachFolder, 0) != 0;
}

InboxSettings ReadInboxSettings(LPCWSTR file, LPCWSTR section) {
    InboxSettings s;
    s.bAttachMail = ReadInt(file, section, kAttachMail, 0);
    s.bAttachFolder = ReadInt(file, section, kAttachFolder, 0);
    s.bDoDispatch = ReadInt(file, section, kDoDispatch, 0);
    s.strMailFolder = ReadText(file, section, kMailFolder);
    s.strLocalFolder = ReadText(file, section, kLocalFolder);
    return s;
}

BOOL WriteInboxSettings(LPCWSTR file, LPCWSTR section, const InboxSettings& s, const CTime& now) {
    ProfileTransaction step(file);
    // A refused write spoils the step, so the rest need not be tried.
    BOOL isWritten = TRUE;
    const auto write = [&](LPCWSTR key, LPCWSTR value) {
        isWritten = isWritten && WriteText(file, section, key, value);
    };
    if (s.bAttachMail) {
        write(kAttachMail, L"1");
        // Each save with e-mail on sets this time again, even if no setting changed.
        write(kTimeFrom, now.Format(kTimeFromFormat));
        write(kMailFolder, s.strMailFolder);
        // An empty identifier means none was chosen in the dialog's current run; writing it would
        // erase the stored one.
        if (!s.strMailFolderEntryID.IsEmpty()) {
            write(kMailFolderEntryID, s.strMailFolderEntryID);
        }
        if (!s.strMailFolderStoreID.IsEmpty()) {
            write(kMailFolderStoreID, s.strMailFolderStoreID);
        }
    } else {
        write(kAttachMail, L"0");
    }
    if (s.bAttachFolder) {
        write(kAttachFolder, L"1");
        write(kLocalFolder, s.strLocalFolder);
    } else {
        write(kAttachFolder, L"0");
    }
    write(kDoDispatch, Flag(s.bDoDispatch));
    // Commit runs only after all the writes succeeded.
    return isWritten && step.Commit();
}

int GetActiveCount(LPCWSTR file) {
    return ReadInt(file, kEntrySection, kActiveCountKey, 0);
}

BOOL SetActiveCount(LPCWSTR file, int count) {
    return WriteInt(file, kEntrySection, kActiveCountKey, std::max(count, 0));
}

}  // namespace InboxRegistry
