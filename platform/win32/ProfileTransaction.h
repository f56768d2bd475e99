// One step on one profile file, for a sequence of profile calls that must not interleave with
// another process's: from the first GetPrivateProfile*/WritePrivateProfileStringW call on the
// file (on this thread) to the end of the scope, the file is locked against other writers; it
// is read once, every call on it is served from that copy, and the file is written once, at the
// end, atomically. So another writer sees the file as it was before the step or after it, and a
// killed process leaves it as it was before.
//
// A write refused inside the step (a name that cannot be stored, a read-only file, no regular
// file) spoils it: nothing of the step is written and Commit answers FALSE. Scopes on the same
// file nest (the inner one joins the outer); keep one file per scope and show no window inside
// one, since the lock is held until its end.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/win32/ProfileStore.h"
#include "platform/win32/WinTypes.h"

class ProfileTransaction {
  public:
    // fileName as the profile functions take it (a drive path or a Linux path).
    explicit ProfileTransaction(LPCWSTR fileName);
    ProfileTransaction(const ProfileTransaction&) = delete;
    ProfileTransaction& operator=(const ProfileTransaction&) = delete;
    // Commits when Commit was not called.
    ~ProfileTransaction();

    // Writes the file when a call changed it and releases the lock. TRUE when everything the
    // step's calls wrote is stored; FALSE, with the file as it was and GetLastError saying why,
    // when it is not. An inner scope only answers whether the step is still sound.
    BOOL Commit();

    // For the profile functions: the open step of this thread on a Linux path, or null.
    static ProfileTransaction* Active(const std::string& path);
    // The file as read at the step's first call.
    const win32::ProfileFile& File();
    // Edits the held copy; FALSE (and the step spoiled, GetLastError set) when the file cannot
    // be written.
    BOOL Edit(const std::function<bool(win32::ProfileFile&)>& edit);
    // A write that could not be done: the step writes nothing.
    void Spoil(DWORD error);

  private:
    win32::ProfileStore::Step& Started();

    ProfileTransaction* m_outer = nullptr;  // the scope this one joined, or null
    std::string m_path;                     // empty when the name resolves to no file
    std::optional<win32::ProfileStore::Step> m_step;
    bool m_isChanged = false;
    bool m_isDone = false;
    DWORD m_error = 0;  // the first refusal, ERROR_SUCCESS while sound
};
