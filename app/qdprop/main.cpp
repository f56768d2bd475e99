// qdprop: plays the host program. Builds the record of a document, loads the property library,
// shows its windows (operated by a script, headless) and reports what the library did.
#include <CLI/CLI.hpp>
#include <clocale>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "DocumentRecord.h"
#include "FolderRecord.h"
#include "HostWindow.h"
#include "LibraryModule.h"
#include "PictureFacts.h"
#include "RecordJson.h"
#include "Script.h"
#include "platform/afx/Desktop.h"
#include "platform/afx/StepAgent.h"
#include "platform/afx/WinApp.h"
#include "platform/afx/WindowDump.h"
#include "platform/win32/DriveNamespace.h"
#include "platform/win32/FileApi.h"
#include "qdprop/exif/Exif.h"
#include "qdprop/exif/ExifReport.h"
#include "siblings/hostkit/HostProfile.h"

namespace {

constexpr int kExitExpectFailed = 1;
constexpr int kExitBadInput = 2;
constexpr int kExitLeftOpen = 3;

class CHostApp : public CWinApp {};
CHostApp theHostApp;

struct RunOptions {
    std::string path;
    std::string profile;
    std::string recordFile;
    std::string jsonFile;
    std::string scriptFile;
    int allowMemoEdit = 1;
    bool hostImage = false;
    bool hostBitmap = false;
};

class BadInput : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

void OpenProfile(const std::string& folder) {
    if (folder.empty()) {
        HostProfile::Current();
        return;
    }
    std::string error;
    if (!HostProfile::Current().Open(folder, &error)) {
        throw BadInput(error);
    }
}

std::string ReadAll(const std::string& file) {
    if (file == "-") {
        std::ostringstream s;
        s << std::cin.rdbuf();
        return s.str();
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw BadInput("cannot read " + file);
    }
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Writes the file whole or not at all.
void WriteAtomically(const std::string& file, const std::string& text) {
    const std::string temp = file + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush()) {
            std::remove(temp.c_str());
            throw std::runtime_error("cannot write " + file);
        }
    }
    if (std::rename(temp.c_str(), file.c_str()) != 0) {
        std::remove(temp.c_str());
        throw std::runtime_error("cannot write " + file);
    }
}

void AddRunOptions(CLI::App* command, RunOptions& o, bool memoEdit = true) {
    command->add_option("--record", o.recordFile,
                        "JSON object of record fields that replace what the tool fills in");
    command->add_option("--json", o.jsonFile,
                        "write the result, the record, the messages and the message boxes here");
    command->add_option("--script", o.scriptFile,
                        "actions that operate the windows, one a line (- for standard input); "
                        "without one every page is dumped and the sheet is cancelled");
    if (memoEdit) {
        command->add_option("--allow-memo-edit", o.allowMemoEdit, "0 makes the memo read-only")
            ->check(CLI::IsMember({0, 1}));
    }
}

CStepAgent MakeAgent(const RunOptions& o, bool* expectFailed) {
    CStepAgent agent;
    const auto print = [](const std::string& text) { std::cout << text << std::flush; };
    if (!o.scriptFile.empty()) {
        std::istringstream script(ReadAll(o.scriptFile));
        try {
            AddScriptSteps(ParseScript(script), agent, print, expectFailed);
        } catch (const std::invalid_argument& e) {
            throw BadInput(e.what());
        }
        return agent;
    }
    agent.Then([print](WindowOperator& op) {
        HWND tab = GetDlgItem(op.Window(), 12320);
        const int pages = tab != nullptr ? static_cast<int>(tab->items.size()) : 0;
        if (pages == 0) {
            print(DumpWindow(op.Window(), false));
        }
        for (int i = 0; i < pages; ++i) {
            op.ShowPage(i);
            print(DumpWindow(op.Window(), false));
        }
        op.Click(IDCANCEL);
    });
    return agent;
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
                  const nlohmann::ordered_json& shown) {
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
}

// Runs one call of the library with the agent; the exit status of the tool.
int RunAndReport(const RunOptions& o, CStepAgent& agent, const bool& expectFailed,
                 const std::function<int(CWnd*)>& call, const std::function<nlohmann::ordered_json()>& record) {
    CHostWindow host;
    theHostApp.m_pMainWnd = &host;
    CDesktop::Instance().Reset();
    const nlohmann::ordered_json before = record();
    int result = 0;
    {
        ScopedAgent scoped(&agent);
        result = call(&host);
    }
    theHostApp.m_pMainWnd = nullptr;
    if (agent.HasFailed()) {
        std::cerr << "qdprop: " << agent.Failure() << "\n";
        return expectFailed ? kExitExpectFailed : kExitBadInput;
    }
    if (agent.StepsLeft() > 0) {
        std::cerr << "qdprop: the windows closed with " << agent.StepsLeft()
                  << " script action(s) left to run\n";
        return kExitBadInput;
    }
    if (!CDesktop::Instance().LeftOpen().empty()) {
        std::cerr << "qdprop: the script ended while a window was open: "
                  << JsonQuote(CDesktop::Instance().LeftOpen().front()) << "\n";
        return kExitLeftOpen;
    }
    const nlohmann::ordered_json after = record();
    const nlohmann::ordered_json messages = MessagesJson(host);
    const nlohmann::ordered_json shown = ShownJson();
    if (!o.jsonFile.empty()) {
        nlohmann::ordered_json out;
        out["result"] = result;
        out["record"] = after;
        out["messages"] = messages;
        out["shown"] = shown;
        WriteAtomically(o.jsonFile, out.dump(2) + "\n");
    }
    PrintSummary(result, before, after, messages, shown);
    return 0;
}

// Applies the --record file through `apply`; its failures are bad input.
template <typename Apply>
void ApplyRecordFile(const std::string& file, Apply apply) {
    if (file.empty()) {
        return;
    }
    try {
        apply(nlohmann::json::parse(ReadAll(file)));
    } catch (const nlohmann::json::exception& e) {
        throw BadInput(file + ": " + e.what());
    } catch (const std::invalid_argument& e) {
        throw BadInput(file + ": " + e.what());
    }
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

int RunFile(const RunOptions& o) {
    OpenProfile(o.profile);
    bool expectFailed = false;
    CStepAgent agent = MakeAgent(o, &expectFailed);
    FilePropRecord record;
    std::string error;
    const std::wstring drivePath = DrivePathOf(o.path);
    if (!FillDocumentRecord(drivePath, record, &error)) {
        throw BadInput(error);
    }
    FillPictureFacts(drivePath, record);
    HostPictureObjects hostObjects;
    if ((o.hostBitmap && !hostObjects.MakeBitmap(drivePath, &error)) ||
        (o.hostImage && !hostObjects.MakeImage(drivePath, &error))) {
        throw BadInput(error);
    }
    record.hDib = hostObjects.Bitmap();
    record.pImage = hostObjects.Image();
    ApplyRecordFile(o.recordFile, [&](const nlohmann::json& j) { ApplyJson(j, record); });
    LibraryModule library;
    const auto show = EntryPoint<ShowFilePropFn>(library, "ShowFileProp");
    return RunAndReport(
        o, agent, expectFailed,
        [&](CWnd* host) {
            const int result = show(host, &record, o.allowMemoEdit);
            hostObjects.Adopt(record.hDib);
            return result;
        },
        [&] { return ToJson(record); });
}

using ShowFolderPropFn = int (*)(FolderPropRecord*);

int RunFolder(const RunOptions& o) {
    OpenProfile(o.profile);
    bool expectFailed = false;
    CStepAgent agent = MakeAgent(o, &expectFailed);
    FolderPropRecord record;
    std::string error;
    if (!FillFolderRecord(DrivePathOf(o.path), record, &error)) {
        throw BadInput(error);
    }
    ApplyRecordFile(o.recordFile, [&](const nlohmann::json& j) { ApplyFolderJson(j, record); });
    LibraryModule library;
    const auto show = EntryPoint<ShowFolderPropFn>(library, "ShowFolderProp");
    return RunAndReport(
        o, agent, expectFailed, [&](CWnd*) { return show(&record); },
        [&] { return FolderToJson(record); });
}

// The report as the EXIF page shows it; exit 1 and nothing printed without Exif data.
int RunExif(const std::string& folder, const std::string& path) {
    OpenProfile(folder);
    const std::wstring drivePath = DrivePathOf(path);
    if (GetFileAttributesW(drivePath.c_str()) == INVALID_FILE_ATTRIBUTES) {
        throw BadInput("no such file: " + win32::Narrow(drivePath));
    }
    CExif exif;
    ExifInfoRecord record;
    if (!exif.ReadExifInfo(drivePath.c_str(), &record)) {
        return 1;
    }
    const size_t cut = drivePath.find_last_of(L'\\');
    const std::wstring documentFolder = cut == std::wstring::npos ? L"" : drivePath.substr(0, cut);
    const std::string report = win32::Narrow(ExifReportText(record, ExifLabelFile(documentFolder)));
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

}  // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    CLI::App app{"qdprop: the host program of the property library, headless.\n"
                 "Shows a document's property sheet or a folder's property dialog, or prints facts of\n"
                 "the host profile."};
    app.require_subcommand(1);
    std::string profileFolder;
    app.add_option("--profile", profileFolder,
                   "host profile folder (created from the default profile when missing); "
                   "default $QDPROP_PROFILE, else ~/.config/qdprop/profile")
        ->envname("QDPROP_PROFILE");

    RunOptions fileOptions;
    CLI::App* file = app.add_subcommand("file", "Show the property sheet of one document");
    file->add_option("PATH", fileOptions.path, "the document: a drive path (C:\\...) or a Linux path")
        ->required();
    AddRunOptions(file, fileOptions);
    file->add_flag("--host-image", fileOptions.hostImage,
                   "hand the library the host's decoded image of the picture (pImage)");
    file->add_flag("--host-bitmap", fileOptions.hostBitmap,
                   "hand the library the host's bitmap of the picture (hDib)");
    file->fallthrough();
    file->footer("Also: --profile DIR (before or after the command).\n"
                 "Exit status: 0 done, 1 an expect action failed, 2 bad input (nothing written),\n"
                 "3 the script ended while a window was open.");

    RunOptions folderOptions;
    CLI::App* folder = app.add_subcommand("folder", "Show the folder property dialog of one folder");
    folder->add_option("PATH", folderOptions.path, "the folder: a drive path (C:\\...) or a Linux path")
        ->required();
    AddRunOptions(folder, folderOptions, false);
    folder->fallthrough();
    folder->footer("Also: --profile DIR (before or after the command).\n"
                   "Exit status: 0 done, 1 an expect action failed, 2 bad input (nothing written),\n"
                   "3 the script ended while a window was open.");

    std::string exifPath;
    CLI::App* exifCommand = app.add_subcommand(
        "exif", "Print a picture's Exif report as the EXIF page shows it (exit 1: no Exif data)");
    exifCommand->add_option("PATH", exifPath, "the picture: a drive path or a Linux path")->required();
    exifCommand->fallthrough();

    CLI::App* profile = app.add_subcommand("profile", "Print the host profile's files and folders");
    profile->fallthrough();

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        app.exit(e);
        return kExitBadInput;
    }

    try {
        if (*file) {
            fileOptions.profile = profileFolder;
            return RunFile(fileOptions);
        }
        if (*folder) {
            folderOptions.profile = profileFolder;
            return RunFolder(folderOptions);
        }
        if (*exifCommand) {
            return RunExif(profileFolder, exifPath);
        }
        if (*profile) {
            return RunProfile(profileFolder);
        }
    } catch (const BadInput& e) {
        std::cerr << "qdprop: " << e.what() << "\n";
        return kExitBadInput;
    } catch (const std::exception& e) {
        std::cerr << "qdprop: " << e.what() << "\n";
        return 4;
    }
    return 0;
}
