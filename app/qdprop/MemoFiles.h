// What a run did to a document's voice memo: the memo file that the host's database names, the
// working copy the page records and adds into and a server document's server memo, looked at
// before and after the call.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

class MemoFiles {
public:
    // The document's folder and name as the record holds them.
    MemoFiles(const std::wstring& folder, const std::wstring& name);

    // After the call: [{"action": "written"|"moved"|"deleted", "path": ..., "from": ...}],
    // empty when the memo file was not touched. Paths are drive paths.
    nlohmann::ordered_json Changes() const;

private:
    struct State {
        unsigned long long inode = 0;
        long long size = 0;
        long long modified = 0;  // nanoseconds
        bool operator==(const State&) const = default;
    };
    static std::optional<State> StateOf(const std::wstring& drivePath);

    std::wstring m_target;
    std::wstring m_workingCopy;
    std::optional<State> m_targetBefore;
    std::optional<State> m_workingCopyBefore;
    std::wstring m_serverMemo;  // empty for a local document
    std::optional<State> m_serverMemoBefore;
};
