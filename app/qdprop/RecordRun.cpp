#include "RecordRun.h"

#include <algorithm>
#include <iostream>

#include "CatalogueSession.h"
#include "ConfirmWatch.h"
#include "ConflictBox.h"
#include "HostWindow.h"
#include "MemoFiles.h"
#include "RecordFile.h"
#include "RecordJson.h"
#include "ReportFile.h"
#include "RunAgent.h"
#include "ToolError.h"
#include "ToolProfile.h"
#include "platform/afx/Desktop.h"
#include "platform/afx/WinApp.h"
#include "platform/win32/DriveNamespace.h"

namespace {

nlohmann::ordered_json ShownJson() {
    nlohmann::ordered_json shown = nlohmann::ordered_json::array();
    for (const ShownMessage& m : CDesktop::Instance().Shown()) {
        shown.push_back({{"text", win32::Narrow(m.text)}, {"style", m.style}});
    }
    return shown;
}

nlohmann::ordered_json MessagesJson(const CHostWindow& host) {
    nlohmann::ordered_json messages = nlohmann::ordered_json::array();
    for (const ReceivedMessage& m : host.Received()) {
        messages.push_back({{"message", m.message}, {"wParam", m.wParam}, {"lParam", m.lParam}});
    }
    return messages;
}

void PrintSummary(int result, const nlohmann::ordered_json& before,
                  const nlohmann::ordered_json& after, const nlohmann::ordered_json& messages,
                  const nlohmann::ordered_json& shown, const nlohmann::ordered_json& memo) {
    std::cout << "result " << result << "\n";
    for (const auto& [name, value] : after.items()) {
        if (before[name] != value) {
            std::cout << "changed " << name << " = " << value.dump() << "\n";
        }
    }
    for (const auto& m : messages) {
        std::cout << "message " << m["message"] << " wParam=" << m["wParam"]
                  << " lParam=" << m["lParam"] << "\n";
    }
    for (const auto& s : shown) {
        std::cout << "shown " << s["text"].dump() << " style=" << s["style"] << "\n";
    }
    for (const auto& m : memo) {
        std::cout << "memo " << m["action"].get<std::string>() << " " << m["path"].dump();
        if (m.contains("from")) {
            std::cout << " from " << m["from"].dump();
        }
        std::cout << "\n";
    }
}

// Asks `asked` in the conflict box whether to store this run's values after all, printing the
// box as the summary prints what was shown; the conflicts that remain after the answer.
nlohmann::ordered_json AskAboutConflicts(const nlohmann::ordered_json& conflicts,
                                         CatalogueSession& catalogue, CAgent* asked) {
    bool yours = false;
    {
        ScopedAgent scoped(asked);
        yours = AskToStoreYours(conflicts, catalogue.DisplayPath());
    }
    const ShownMessage& box = CDesktop::Instance().Shown().back();
    std::cout << "shown " << nlohmann::json(win32::Narrow(box.text)).dump() << " style=" << box.style
              << "\n";
    if (!yours) {
        return conflicts;
    }
    const nlohmann::ordered_json remaining = catalogue.StoreYoursAfterAll();
    for (const auto& c : conflicts) {
        if (std::none_of(remaining.begin(), remaining.end(),
                         [&](const auto& r) { return r["field"] == c["field"]; })) {
            std::cerr << "qdprop: stored after all: " << c["field"].get<std::string>() << " = "
                      << c["yours"].dump() << "\n";
        }
    }
    return remaining;
}

}  // namespace

template <typename RecordType>
RecordRun<RecordType>::RecordRun(const RunOptions& o, const Fill& fill)
    : m_report(std::make_unique<ReportFile>(o.jsonFile)) {
    OpenProfile(o.profile);
    m_agent = std::make_unique<RunAgent>(o);
    const CataloguePlace place = fill(m_record);
    // Every input is checked before the catalogue is opened (and made, on first use).
    const RecordFile given(o.recordFile);
    RecordType checked = m_record;
    given.ApplyTo(checked);
    m_catalogue = std::make_unique<CatalogueSession>(place.path, place.kind, place.serverWithoutCopy);
    ApplyJson(m_catalogue->StoredFields(), m_record);
    m_catalogue->SetLoaded(ToJson(m_record));
    given.ApplyTo(m_record);
}

template <typename RecordType>
RecordRun<RecordType>::~RecordRun() = default;

template <typename RecordType>
int RecordRun<RecordType>::ShowAndReport(const LibraryCall& call) {
    CHostWindow host;
    AfxGetThread()->m_pMainWnd = &host;
    CDesktop::Instance().Reset();
    const nlohmann::ordered_json before = ToJson(m_record);
    int result = 0;
    CConfirmWatch watch(m_agent->Operator());
    {
        ScopedAgent scoped(&watch);
        result = call.show(&host);
    }
    AfxGetThread()->m_pMainWnd = nullptr;
    const bool stores = call.confirmed(result, watch.Confirmed());
    const nlohmann::ordered_json after = ToJson(m_record);
    // Actions left after the windows closed are for the box that asks about a conflict; without
    // one they are bad input, and nothing is stored.
    const bool scriptAnswers = m_agent->HasActionsLeft() && stores && m_catalogue->WouldConflict(after);
    if (const std::optional<int> status = m_agent->Trouble(!scriptAnswers)) {
        return *status;
    }
    const nlohmann::ordered_json messages = MessagesJson(host);
    // The summary first: what the library did is told even when the report cannot be written.
    const nlohmann::ordered_json memoChanges =
        call.memo != nullptr ? call.memo->Changes() : nlohmann::ordered_json::array();
    PrintSummary(result, before, after, messages, ShownJson(), memoChanges);
    std::cout << std::flush;
    // The person at the windows, or a script that has actions left, is asked before the run
    // ends; a script that has ended keeps the other run's values.
    CAgent* asked = m_agent->Person() != nullptr ? m_agent->Person()
                    : scriptAnswers              ? &m_agent->Steps()
                                                 : nullptr;
    nlohmann::ordered_json conflicts = nlohmann::ordered_json::array();
    std::optional<StoreFailed> failed;
    try {
        if (stores) {
            conflicts = m_catalogue->Store(after, call.memoFile);
        }
        if (!conflicts.empty() && asked != nullptr) {
            conflicts = AskAboutConflicts(conflicts, *m_catalogue, asked);
        }
    } catch (const StoreFailed& e) {
        failed = e;
        std::cerr << "qdprop: " << e.what() << "\n";
    }
    // A changed field that the catalogue did not take stays in the record above but not in the
    // catalogue: say so where the summary said it changed, and why.
    for (const auto& c : conflicts) {
        std::cout << "not stored " << c["field"].get<std::string>() << " = " << c["yours"].dump()
                  << " (" << ConflictReason(c) << ")\n";
    }
    if (failed) {
        for (const auto& v : failed->NotStored()) {
            std::cout << "not stored " << v["field"].get<std::string>() << " = " << v["yours"].dump()
                      << " (the catalogue could not be changed)\n";
        }
    }
    std::cout << std::flush;
    if (asked == &m_agent->Steps()) {
        if (const std::optional<int> status = m_agent->Trouble(true)) {
            return *status;
        }
    }
    if (m_report->IsWanted()) {
        nlohmann::ordered_json out;
        out["version"] = kReportVersion;
        out["result"] = result;
        out["record"] = after;
        out["messages"] = messages;
        out["shown"] = ShownJson();
        out["conflicts"] = conflicts;
        if (call.memo != nullptr) {
            out["memo"] = memoChanges;
        }
        if (failed) {
            out["notStored"] = failed->NotStored();
            out["catalogueError"] = failed->what();
        }
        std::string error;
        if (!m_report->Write(out.dump(2) + "\n", &error)) {
            std::cerr << "qdprop: cannot write the JSON report " << m_report->Path() << ": "
                      << error << "\n";
            return kExitFailure;
        }
    }
    if (failed) {
        return kExitFailure;
    }
    return conflicts.empty() ? 0 : kExitConflict;
}

template class RecordRun<FilePropRecord>;
template class RecordRun<FolderPropRecord>;
