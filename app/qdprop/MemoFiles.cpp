#include "MemoFiles.h"

#include <sys/stat.h>

#include "platform/win32/DriveNamespace.h"
#include "siblings/hostkit/Hostkit.h"

MemoFiles::MemoFiles(const std::wstring& folder, const std::wstring& name) {
    // The path the library asks the host about: a server document's local copy.
    std::wstring localPath = folder + name;
    if (QDC_IsFileInServer(folder.c_str()) != 0) {
        // The host takes a doubled "/" as one.
        const std::wstring serverPath = folder + L"/" + name;
        wchar_t local[kQdcBufferSize] = {};
        QDC_ServerFileNameToLocalFileName(serverPath.c_str(), local, 0);
        localPath = local;
        wchar_t memoFolder[kQdcBufferSize] = {};
        wchar_t memoName[kQdcBufferSize] = {};
        wchar_t serverMemo[kQdcBufferSize] = {};
        QDC_GetServerAnnoWavFilePath(serverPath.c_str(), memoFolder, memoName, serverMemo);
        m_serverMemo = serverMemo;
        m_serverMemoBefore = StateOf(m_serverMemo);
    }
    wchar_t buffer[kQdcBufferSize] = {};
    QDC_DBGetPropertyInfo(localPath.c_str(), kQdcPropertyVoiceMemo, buffer, kQdcBufferSize);
    m_target = buffer;
    wchar_t work[kQdcBufferSize] = {};
    QDC_GetQDFilePath(kQdcWorkFolder, work);
    m_workingCopy = std::wstring(work) + L"\\QDPropTemp.wav";
    m_targetBefore = StateOf(m_target);
    m_workingCopyBefore = StateOf(m_workingCopy);
}

std::optional<MemoFiles::State> MemoFiles::StateOf(const std::wstring& drivePath) {
    const std::optional<std::string> path = win32::DriveNamespace::Instance().Resolve(drivePath);
    struct stat st {};
    if (drivePath.empty() || !path || ::stat(path->c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return std::nullopt;
    }
    return State{static_cast<unsigned long long>(st.st_ino), static_cast<long long>(st.st_size),
                 static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec};
}

nlohmann::ordered_json MemoFiles::Changes() const {
    nlohmann::ordered_json changes = nlohmann::ordered_json::array();
    if (m_target.empty()) {
        return changes;
    }
    const std::optional<State> target = StateOf(m_target);
    const std::string path = win32::Narrow(m_target);
    if (m_targetBefore && !target) {
        changes.push_back({{"action", "deleted"}, {"path", path}});
    } else if (!m_targetBefore && target && m_serverMemoBefore && !StateOf(m_serverMemo)) {
        // The server memo went where the new memo came: it was moved into place.
        changes.push_back(
            {{"action", "moved"}, {"path", path}, {"from", win32::Narrow(m_serverMemo)}});
    } else if (!m_targetBefore && target && !StateOf(m_workingCopy)) {
        // A new memo while the working copy went: it was moved into place (recorded or added
        // during the run, or kept from an earlier one).
        changes.push_back(
            {{"action", "moved"}, {"path", path}, {"from", win32::Narrow(m_workingCopy)}});
    } else if (target && target != m_targetBefore) {
        changes.push_back({{"action", "written"}, {"path", path}});
    }
    return changes;
}
