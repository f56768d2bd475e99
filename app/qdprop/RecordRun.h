// One run of `qdprop file` or `qdprop folder`: the opening both share, then the step that
// shows the library's windows and reports what it did.
//
// The opening, in this order: the JSON report is checked, the profile opened, the agent made,
// the record filled from the file, the --record file read and checked against that record;
// only then is the catalogue opened (made, on first use), its stored fields laid over the
// file's facts and the --record file's fields over both. Each step throws BadInput.
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "RunOptions.h"
#include "siblings/hostkit/Catalogue.h"

class CWnd;
class CatalogueSession;
class MemoFiles;
class ReportFile;
class RunAgent;

// Where the catalogue keeps the record of the run's document or folder.
struct CataloguePlace {
    std::wstring path;
    RecordKind kind = RecordKind::Document;
    bool serverWithoutCopy = false;  // a server document with no local copy: its facts are kept too
};

// What a run of one record kind hands the step that shows and reports.
struct LibraryCall {
    // Calls the library's entry point with the host's main window; the library's result.
    std::function<int(CWnd* host)> show;
    // Whether the call's changes are to be stored, from the library's result and whether the
    // outermost window ended with OK.
    std::function<bool(int result, bool endedWithOk)> confirmed;
    // The memo file to name in the catalogue when the changes are stored; empty for none.
    std::wstring memoFile;
    // What became of the document's voice memo; null for a folder.
    const MemoFiles* memo = nullptr;
};

template <typename RecordType>
class RecordRun {
public:
    // Fills the record from the file (throws BadInput when it cannot) and says where the
    // catalogue keeps it.
    using Fill = std::function<CataloguePlace(RecordType& record)>;

    RecordRun(const RunOptions& options, const Fill& fill);
    ~RecordRun();
    RecordRun(const RecordRun&) = delete;
    RecordRun& operator=(const RecordRun&) = delete;

    // The record the library is handed; it stays valid while this object lives.
    RecordType& Record() { return m_record; }

    // Runs the call with the agent, prints the summary, stores a confirmed call's changes (a
    // person, or a script with actions left, is asked about those that conflict) and writes the
    // JSON report, with what was not stored when the catalogue fails to store (exit status 4);
    // the tool's exit status.
    int ShowAndReport(const LibraryCall& call);

private:
    std::unique_ptr<ReportFile> m_report;
    std::unique_ptr<RunAgent> m_agent;
    RecordType m_record;
    std::unique_ptr<CatalogueSession> m_catalogue;
};
