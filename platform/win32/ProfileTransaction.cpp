/*
 * Gathers a thread's profile calls on one file into one locked read, edits in memory and at most
 * one write. The outermost scope enters itself in a thread-local list, where Active finds it by
 * path; a nested scope only points to it. The step starts at the first File or Edit, and Commit
 * stores the result and unlocks.
 */
#include "platform/win32/ProfileTransaction.h"

#include <algorithm>
#include <vector>

#include "platform/win32/DriveNamespace.h"
#include "platform/win32/LastError.h"

namespace {

// The outermost open scope of each file, innermost last.
thread_local std::vector<ProfileTransaction*> t_open;

}  // namespace

ProfileTransaction::ProfileTransaction(LPCWSTR fileName) {
    if (fileName) {
        m_path = win32::DriveNamespace::Instance().Resolve(fileName).value_or("");
    }
    if (m_path.empty()) {
        // No file: the profile functions answer defaults and refuse writes on their own.
        m_isDone = true;
        return;
    }
    m_outer = Active(m_path);
    if (!m_outer) {
        t_open.push_back(this);
    }
}

ProfileTransaction::~ProfileTransaction() {
    Commit();
}

ProfileTransaction* ProfileTransaction::Active(const std::string& path) {
    for (auto it = t_open.rbegin(); it != t_open.rend(); ++it) {
        if ((*it)->m_path == path) {
            return *it;
        }
    }
    return nullptr;
}

win32::ProfileStore::Step& ProfileTransaction::Started() {
    if (!m_step) {
        // Begin locks the folder and reads the file, so a scope that is never used does neither.
        m_step.emplace(win32::ProfileStore::Instance().Begin(m_path));
    }
    return *m_step;
}

const win32::ProfileFile& ProfileTransaction::File() {
    return Started().File();
}

BOOL ProfileTransaction::Edit(const std::function<bool(win32::ProfileFile&)>& edit) {
    win32::ProfileStore::Step& step = Started();
    if (step.WriteRefusal() != ERROR_SUCCESS) {
        Spoil(step.WriteRefusal());
        return FALSE;
    }
    if (edit(step.File())) {
        m_isChanged = true;
    }
    return TRUE;
}

void ProfileTransaction::Spoil(DWORD error) {
    // Commit reports the first error, while GetLastError follows the latest refusal.
    if (m_error == ERROR_SUCCESS) {
        m_error = error;
    }
    SetLastError(error);
}

BOOL ProfileTransaction::Commit() {
    DWORD error = m_error;
    if (m_outer) {
        error = m_outer->m_error;
        m_outer = nullptr;
    } else if (!m_isDone) {
        t_open.erase(std::remove(t_open.begin(), t_open.end(), this), t_open.end());
        if (error == ERROR_SUCCESS && m_isChanged) {
            // Only Edit sets m_isChanged, after Started, so m_step holds a value here.
            error = m_error = m_step->Store();
        }
        // Destroying the step gives up its folder lock, so this must come after Store.
        m_step.reset();
    }
    m_isDone = true;
    if (error != ERROR_SUCCESS) {
        SetLastError(error);
        return FALSE;
    }
    return TRUE;
}
