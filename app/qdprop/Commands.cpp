#include "Commands.h"

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "CatalogueSession.h"
#include "ConfirmWatch.h"
#include "ConflictBox.h"
#include "DefaultRun.h"
#include "DocumentRecord.h"
#include "FolderRecord.h"
#include "HostWindow.h"
#include "InputFile.h"
#include "LibraryModule.h"
#include "MemoFiles.h"
#include "PictureFacts.h"
#include "RecordInput.h"
#include "RecordJson.h"
#include "ReportFile.h"
#include "Script.h"
#include "ToolProfile.h"
#include "ViewModule.h"
#include "platform/afx/Desktop.h"
#include "platform/afx/StepAgent.h"
#include "platform/afx/WinApp.h"
#include "platform/afx/WindowDump.h"
#include "platform/win32/DriveNamespace.h"
#include "platform/win32/FileApi.h"
#include "qdprop/exif/Exif.h"
#include "qdprop/exif/ExifPaths.h"
#include "qdprop/exif/ExifReport.h"
#include "siblings/hostkit/HostProfile.h"
#include "siblings/hostkit/Hostkit.h"
#include "siblings/hostkit/MemoFile.h"

namespace {

using ShowFolderPropFn = int (*)(FolderPropRecord*);

void Shoot(HWND window, const std::string& file) {
    std::string error;
    if (!ViewModule::Instance().Screenshot(window, file, &error)) {
        throw OperatorError("screenshot " + file + ": " + error);
    }
}

// The pictures a run takes: `shot` actions, and with --screenshot one at every dump, numbered
// in order (dump-01.png, dump-02.png, ...).
ScriptPictures MakePictures(const RunOptions& o) {
    ScriptPictures pictures;
    pictures.shot = Shoot;
    if (o.screenshotDir.empty()) {
        return pictures;
    }
    std::error_code ec;
    std::filesystem::create_directories(o.screenshotDir, ec);
    if (ec || !std::filesystem::is_directory(o.screenshotDir)) {
        throw BadInput("cannot make the screenshot folder " + o.screenshotDir);
    }
    auto count = std::make_shared<int>(0);
    pictures.dumped = [dir = o.screenshotDir, count](HWND window) {
        char name[32];
        std::snprintf(name, sizeof name, "dump-%02d.png", ++*count);
        Shoot(window, (std::filesystem::path(dir) / name).string());
    };
    return pictures;
}

CStepAgent MakeAgent(const RunOptions& o, bool* expectFailed) {
    CStepAgent agent;
    if (o.gui) {
        return agent;  // the person acts
    }
    const ScriptPictures pictures = MakePictures(o);
    const auto print = [](const std::string& text) { std::cout << text << std::flush; };
    if (!o.scriptFile.empty()) {
        std::istringstream script(ReadInputFile(o.scriptFile, "the script"));
        try {
            AddScriptSteps(ParseScript(script), agent, print, expectFailed, pictures);
        } catch (const std::invalid_argument& e) {
            throw BadInput(e.what());
        }
        return agent;
    }
    agent.Otherwise(DefaultRunStep(print, pictures.dumped));
    return agent;
}

// With --gui, the person on real windows; else null (the script's agent acts).
CAgent* PersonAgent(const RunOptions& o) {
    if (!o.gui) {
        return nullptr;
    }
    if (!o.scriptFile.empty()) {
        throw BadInput("--gui and --script: either a person or a script operates the windows");
    }
    std::string error;
    CAgent* person = ViewModule::Instance().Agent(&error);
    if (person == nullptr) {
        throw BadInput("--gui needs a display: " + error);
    }
    return person;
}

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

// The exit status when the script went wrong: a failed action, a window it left open, or (with
// `actionsLeftAreBad`) actions it had left when the windows closed; nothing when it went well.
std::optional<int> ScriptTrouble(const CStepAgent& agent, bool expectFailed, bool actionsLeftAreBad) {
    if (agent.HasFailed()) {
        std::cerr << "qdprop: " << agent.Failure() << "\n";
        return expectFailed ? kExitExpectFailed : kExitBadInput;
    }
    if (actionsLeftAreBad && agent.StepsLeft() > 0) {
        std::cerr << "qdprop: the windows closed with " << agent.StepsLeft()
                  << " script action(s) left to run\n";
        return kExitBadInput;
    }
    if (!CDesktop::Instance().LeftOpen().empty()) {
        std::cerr << "qdprop: the script ended while a window was open: "
                  << JsonQuote(CDesktop::Instance().LeftOpen().front()) << "\n";
        return kExitLeftOpen;
    }
    return std::nullopt;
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

// How a run stores what its call changed: whether it stores at all (given the library's result
// and whether the outermost window ended with OK), into which session, naming which memo file.
struct RunStore {
    std::function<bool(int result, bool confirmed)> stores;
    CatalogueSession& catalogue;
    std::wstring memoFile;
};

// Runs one call of the library with the agent; the exit status of the tool.
// memo: what became of the document's voice memo, or null for a folder. person: the agent that
// operates the windows instead of the script's, or null.
int RunAndReport(const ReportFile& report, CStepAgent& agent, CAgent* person, const bool& expectFailed,
                 const std::function<int(CWnd*)>& call, const std::function<nlohmann::ordered_json()>& record,
                 const RunStore& store, const MemoFiles* memo = nullptr) {
    CHostWindow host;
    AfxGetThread()->m_pMainWnd = &host;
    CDesktop::Instance().Reset();
    const nlohmann::ordered_json before = record();
    int result = 0;
    CConfirmWatch watch(person != nullptr ? person : &agent);
    {
        ScopedAgent scoped(&watch);
        result = call(&host);
    }
    AfxGetThread()->m_pMainWnd = nullptr;
    const bool stores = store.stores(result, watch.Confirmed());
    const nlohmann::ordered_json after = record();
    // Actions left after the windows closed are for the box that asks about a conflict; without
    // one they are bad input, and nothing is stored.
    const bool scriptAnswers = !agent.HasFailed() && agent.StepsLeft() > 0 && stores &&
                               store.catalogue.WouldConflict(after);
    if (const std::optional<int> status = ScriptTrouble(agent, expectFailed, !scriptAnswers)) {
        return *status;
    }
    const nlohmann::ordered_json messages = MessagesJson(host);
    // The summary first: what the library did is told even when the report cannot be written.
    const nlohmann::ordered_json memoChanges =
        memo != nullptr ? memo->Changes() : nlohmann::ordered_json::array();
    PrintSummary(result, before, after, messages, ShownJson(), memoChanges);
    std::cout << std::flush;
    nlohmann::ordered_json conflicts =
        stores ? store.catalogue.Store(after, store.memoFile) : nlohmann::ordered_json::array();
    // The person at the windows, or a script that has actions left, is asked before the run
    // ends; a script that has ended keeps the other run's values.
    CAgent* asked = person != nullptr ? person : scriptAnswers ? &agent : nullptr;
    if (!conflicts.empty() && asked != nullptr) {
        conflicts = AskAboutConflicts(conflicts, store.catalogue, asked);
    }
    // A changed field that another run changed first stays in the record above but not in the
    // catalogue: say so where the summary said it changed.
    for (const auto& c : conflicts) {
        std::cout << "not stored " << c["field"].get<std::string>() << " = " << c["yours"].dump()
                  << " (another run changed it; kept " << c["stored"].dump() << ")\n";
    }
    if (asked == &agent) {
        if (const std::optional<int> status = ScriptTrouble(agent, expectFailed, true)) {
            return *status;
        }
    }
    if (report.IsWanted()) {
        nlohmann::ordered_json out;
        out["result"] = result;
        out["record"] = after;
        out["messages"] = messages;
        out["shown"] = ShownJson();
        out["conflicts"] = conflicts;
        if (memo != nullptr) {
            out["memo"] = memoChanges;
        }
        std::string error;
        if (!report.Write(out.dump(2) + "\n", &error)) {
            std::cerr << "qdprop: cannot write the JSON report " << report.Path() << ": " << error
                      << "\n";
            return kExitFailure;
        }
    }
    return conflicts.empty() ? 0 : kExitConflict;
}

// The line and column, from 1, of the byte at `position` (from 1, as the JSON parser counts;
// past the end for an early end of the text).
std::pair<size_t, size_t> LineAndColumn(const std::string& text, size_t position) {
    size_t line = 1;
    size_t column = 1;
    const size_t end = std::min(position == 0 ? 0 : position - 1, text.size());
    for (size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return {line, column};
}

// The --record file's record (see RecordOfInput); nothing without a file. Malformed JSON is bad
// input.
std::optional<nlohmann::json> ReadRecordFile(const std::string& file) {
    if (file.empty()) {
        return std::nullopt;
    }
    const std::string text = ReadInputFile(file, "the record");
    try {
        return RecordOfInput(nlohmann::json::parse(text));
    } catch (const nlohmann::json::parse_error& e) {
        const auto [line, column] = LineAndColumn(text, e.byte);
        throw BadInput(file + ": not valid JSON at line " + std::to_string(line) + ", column " +
                       std::to_string(column) +
                       " (a record file is one JSON object of record fields)");
    }
}

// Applies the --record file's record through `apply`; its failures are bad input.
template <typename Apply>
void ApplyRecordFile(const std::string& file, const std::optional<nlohmann::json>& object, Apply apply) {
    if (!object) {
        return;
    }
    try {
        apply(*object);
    } catch (const nlohmann::json::exception& e) {
        throw BadInput(file + ": " + e.what());
    } catch (const std::invalid_argument& e) {
        throw BadInput(file + ": " + e.what());
    }
}

bool HasLocalCopy(const std::wstring& serverPath) {
    wchar_t local[kQdcBufferSize] = {};
    return QDC_ServerFileNameToLocalFileName(serverPath.c_str(), local, 0) > 0 &&
           QDC_IsFileExist(local, 0) != 0;
}

// Loads the library and finds one of its entry points.
template <typename Fn>
Fn EntryPoint(LibraryModule& library, const char* name) {
    std::string error;
    if (!library.Load(&error)) {
        throw std::runtime_error(error);
    }
    auto* fn = reinterpret_cast<Fn>(library.Symbol(name));
    if (fn == nullptr) {
        throw std::runtime_error(std::string("libqdprop.so does not export ") + name);
    }
    return fn;
}

}  // namespace

int RunFile(const RunOptions& o) {
    const ReportFile report(o.jsonFile);
    OpenProfile(o.profile);
    bool expectFailed = false;
    CStepAgent agent = MakeAgent(o, &expectFailed);
    CAgent* person = PersonAgent(o);
    FilePropRecord record;
    std::string error;
    const std::wstring drivePath = DrivePathOf(o.path);
    if (!FillDocumentRecord(drivePath, record, &error)) {
        throw BadInput(NamedAsTyped(error, o.path, drivePath));
    }
    FillPictureFacts(drivePath, record);
    HostPictureObjects hostObjects;
    if ((o.hostBitmap && !hostObjects.MakeBitmap(drivePath, &error)) ||
        (o.hostImage && !hostObjects.MakeImage(drivePath, &error))) {
        throw BadInput(NamedAsTyped(error, o.path, drivePath));
    }
    record.hDib = hostObjects.Bitmap();
    record.pImage = hostObjects.Image();
    // Every input is checked before the catalogue is opened (and made, on first use).
    const std::optional<nlohmann::json> given = ReadRecordFile(o.recordFile);
    FilePropRecord checked = record;
    ApplyRecordFile(o.recordFile, given, [&](const nlohmann::json& j) { ApplyJson(j, checked); });
    const bool server = QDC_IsFileInServer(drivePath.c_str()) != 0;
    CatalogueSession catalogue(drivePath, RecordKind::Document, server && !HasLocalCopy(drivePath));
    ApplyJson(catalogue.StoredFields(), record);
    catalogue.SetLoaded(ToJson(record));
    ApplyRecordFile(o.recordFile, given, [&](const nlohmann::json& j) { ApplyJson(j, record); });
    LibraryModule library;
    const auto show = EntryPoint<ShowFilePropFn>(library, "ShowFileProp");
    const MemoFiles memo(record.strFolder.Str(), record.strName.Str());
    return RunAndReport(
        report, agent, person, expectFailed,
        [&](CWnd* host) {
            const int result = show(host, &record, o.allowMemoEdit);
            hostObjects.Adopt(record.hDib);
            return result;
        },
        [&] { return ToJson(record); },
        RunStore{[](int result, bool) { return result == 1; }, catalogue,
                 server ? std::wstring() : MemoFileOf(drivePath)},
        &memo);
}

int RunFolder(const RunOptions& o) {
    const ReportFile report(o.jsonFile);
    OpenProfile(o.profile);
    bool expectFailed = false;
    CStepAgent agent = MakeAgent(o, &expectFailed);
    CAgent* person = PersonAgent(o);
    FolderPropRecord record;
    std::string error;
    const std::wstring drivePath = DrivePathOf(o.path);
    if (!FillFolderRecord(drivePath, record, &error)) {
        throw BadInput(NamedAsTyped(error, o.path, drivePath));
    }
    const std::optional<nlohmann::json> given = ReadRecordFile(o.recordFile);
    FolderPropRecord checked = record;
    ApplyRecordFile(o.recordFile, given, [&](const nlohmann::json& j) { ApplyFolderJson(j, checked); });
    CatalogueSession catalogue(record.strPath.Str(), RecordKind::Folder, false);
    ApplyFolderJson(catalogue.StoredFields(), record);
    catalogue.SetLoaded(FolderToJson(record));
    ApplyRecordFile(o.recordFile, given, [&](const nlohmann::json& j) { ApplyFolderJson(j, record); });
    LibraryModule library;
    const auto show = EntryPoint<ShowFolderPropFn>(library, "ShowFolderProp");
    return RunAndReport(
        report, agent, person, expectFailed, [&](CWnd*) { return show(&record); },
        [&] { return FolderToJson(record); },
        // The folder dialog answers 1 whatever closed it: OK is told by how its window ended.
        RunStore{[](int, bool confirmed) { return confirmed; }, catalogue, std::wstring()});
}

int RunExif(const std::string& folder, const std::string& path) {
    OpenProfile(folder);
    const std::wstring drivePath = DrivePathOf(path);
    const DWORD attributes = GetFileAttributesW(drivePath.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        throw BadInput(NamedAsTyped("a folder, not a picture: " + win32::Narrow(drivePath), path,
                                    drivePath));
    }
    if (const std::string problem = UnreadableFile(drivePath); !problem.empty()) {
        throw BadInput(NamedAsTyped(problem, path, drivePath));
    }
    CExif exif;
    ExifInfoRecord record;
    if (!exif.ReadExifInfo(drivePath.c_str(), &record)) {
        return 1;
    }
    const std::string report =
        win32::Narrow(ExifReportText(record, ExifLabelFile(FolderOf(drivePath))));
    if (report.empty()) {
        return 1;
    }
    std::cout << report << std::flush;
    return 0;
}

int RunProfile(const std::string& folder) {
    OpenProfile(folder);
    for (const auto& [key, path] : HostProfile::Current().Files()) {
        std::cout << key << " = " << path << "\n";
    }
    return 0;
}
