// Opening a folder of many subfolders in the folder chooser: from Enter on the folder to its
// subfolders listed in the window model (headless), and to the tree's next painted frame in the
// view (offscreen), for 1,000, 10,000 and 100,000 subfolders. Beside them the plain reading of
// that folder's names, which no chooser can beat. Nothing is asked of a subfolder that is not
// drawn, so the time per subfolder stays flat from 1,000 to 100,000 (printed after the runs).
// Goal: 100,000 subfolders shown in at most half a second, a wait a person does not notice.
// Then, in the opened folder with a screen reader listening, Down moved through its first
// subfolders: each key's focus and selection events taken to their rows and the rows read, as
// the desktop's bridge does. The reader's rows are a list kept from one change of the shown
// rows to the next, so a key costs the same among 1,000 as among 100,000 subfolders.
#include <benchmark/benchmark.h>

#include <QAccessible>
#include <QApplication>
#include <QStyleFactory>
#include <QWidget>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <sys/stat.h>

#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include "bench/BenchProfile.h"
#include "platform/afx/FolderBrowser.h"
#include "platform/afx/StepAgent.h"
#include "platform/afx/TreeControl.h"
#include "platform/win32/DriveNamespace.h"
#include "platform/win32/FileApi.h"
#include "platform/win32/Profile.h"
#include "siblings/hostkit/HostProfile.h"
#include "view/WindowMirror.h"

namespace {

std::string g_profile;
std::map<std::string, double> g_seconds;  // per iteration, by benchmark name

// D:\N holds N empty subfolders.
std::wstring BigFolder(int count) {
    const std::string folder = g_profile + "/drive_d/" + std::to_string(count);
    if (!std::filesystem::exists(folder)) {
        std::filesystem::create_directories(folder);
        for (int i = 0; i < count; ++i) {
            mkdir((folder + "/Folder " + std::to_string(i)).c_str(), 0777);
        }
    }
    return L"D:\\" + std::to_wstring(count);
}

int OpenOnParent(HWND hwnd, UINT message, LPARAM, LPARAM) {
    if (message == BFFM_INITIALIZED) {
        SendMessageW(hwnd, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(L"D:\\"));
    }
    return 0;
}

// Shows the chooser on D:\ with `agent` acting in it, until the agent closes it.
void RunChooserOnD(CStepAgent& agent) {
    ScopedAgent scoped(&agent);
    BROWSEINFOW info;
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
    info.lpfn = OpenOnParent;
    CoTaskMemFree(SHBrowseForFolderW(&info));
}

// The big folder's item among those of D:\, which is selected.
HTREEITEM BigFolderItem(HWND tree, const std::wstring& folder) {
    for (HTREEITEM item : TreeSelection(tree)->kids) {
        if (L"D:\\" + item->text == folder) {
            return item;
        }
    }
    return nullptr;
}

// Runs the chooser on D:\, selects the big folder (folded), and times `open` on it.
double TimeOpening(const std::wstring& folder, bool view) {
    double seconds = 0;
    CStepAgent agent;
    agent.Then([&](WindowOperator& op) {
        HWND tree = GetDlgItem(op.Window(), kFolderBrowserTreeId);
        QWidget* widget = view ? view::WindowMirror::Instance().TopLevel(op.Window()) : nullptr;
        if (widget != nullptr) {
            widget->grab();  // laid out and painted once before
        }
        HTREEITEM big = BigFolderItem(tree, folder);
        op.SelectTreeItem(kFolderBrowserTreeId, big);
        const auto start = std::chrono::steady_clock::now();
        op.PressKey(Key::Enter);
        if (widget != nullptr) {
            QApplication::processEvents();
            widget->grab();
        }
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (big->kids.empty()) {
            std::cerr << "the folder listed nothing\n";
        }
        op.Click(IDCANCEL);
    });
    RunChooserOnD(agent);
    return seconds;
}

// What a reader's bridge does with each focus and selection event: takes the row it names
// and reads the row's name, states and place.
void HearAsAReader(QAccessibleEvent* event) {
    if (event->type() != QAccessible::Focus && event->type() != QAccessible::SelectionAdd) {
        return;
    }
    if (QAccessibleInterface* row = event->accessibleInterface()) {
        benchmark::DoNotOptimize(row->text(QAccessible::Name));
        benchmark::DoNotOptimize(row->state());
        benchmark::DoNotOptimize(row->rect());
    }
}

// Runs the chooser on D:\, opens the big folder, and times `keys` Down keys in it with a reader
// listening, after one that takes the reader's rows after the opening. Seconds per key.
double TimeReaderKeys(const std::wstring& folder, int keys) {
    QPlatformAccessibility* accessibility =
        QGuiApplicationPrivate::platformIntegration()->accessibility();
    if (accessibility == nullptr) {
        std::cerr << "no accessibility on this platform\n";
        return 0;
    }
    accessibility->setActive(true);
    const QAccessible::UpdateHandler previous = QAccessible::installUpdateHandler(HearAsAReader);
    double seconds = 0;
    CStepAgent agent;
    agent.Then([&](WindowOperator& op) {
        HWND tree = GetDlgItem(op.Window(), kFolderBrowserTreeId);
        view::WindowMirror::Instance().TopLevel(op.Window())->grab();
        op.SelectTreeItem(kFolderBrowserTreeId, BigFolderItem(tree, folder));
        op.PressKey(Key::Enter);
        op.PressKey(Key::Down);
        QApplication::processEvents();
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < keys; ++i) {
            op.PressKey(Key::Down);
            QApplication::processEvents();
        }
        const auto spent = std::chrono::steady_clock::now() - start;
        seconds = std::chrono::duration<double>(spent).count() / keys;
        op.Click(IDCANCEL);
    });
    RunChooserOnD(agent);
    QAccessible::installUpdateHandler(previous);
    accessibility->setActive(false);
    return seconds;
}

void Record(benchmark::State& state, const std::string& name, double seconds) {
    state.SetIterationTime(seconds);
    g_seconds[name] = seconds;  // the last iteration's
}

void Reading(benchmark::State& state) {
    const std::wstring folder = BigFolder(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(win32::VisibleSubfolders(folder.c_str()));
        Record(state, "reading/" + std::to_string(state.range(0)),
               std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}

void Headless(benchmark::State& state) {
    const std::wstring folder = BigFolder(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Record(state, "headless/" + std::to_string(state.range(0)), TimeOpening(folder, false));
    }
}

void View(benchmark::State& state) {
    const std::wstring folder = BigFolder(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Record(state, "view/" + std::to_string(state.range(0)), TimeOpening(folder, true));
    }
}

void Reader(benchmark::State& state) {
    const std::wstring folder = BigFolder(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Record(state, "reader/" + std::to_string(state.range(0)), TimeReaderKeys(folder, 200));
    }
}

BENCHMARK(Reading)->Arg(1000)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Headless)->Arg(1000)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(View)->Arg(1000)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);
// Each iteration opens the folder again, untimed: a few are enough for 200 keys each.
BENCHMARK(Reader)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(3)->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    app.setStyle(QStyleFactory::create("Fusion"));
    const std::string folder = bench::FolderWithProfile("qdprop-treebench");
    if (folder.empty()) {
        return 1;
    }
    g_profile = folder + "/profile";
    std::string error;
    const std::wstring ini = win32::Widen(g_profile + "/host.ini");
    WritePrivateProfileStringW(L"Drives", L"D", L"drive_d", ini.c_str());
    if (!HostProfile::Current().Open(g_profile, &error)) {
        std::cerr << error << "\n";
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    std::cout << "\nmicroseconds per subfolder (reading, headless, view)\n";
    for (const char* count : {"1000", "10000", "100000"}) {
        std::cout << count;
        for (const char* kind : {"reading/", "headless/", "view/"}) {
            const auto it = g_seconds.find(kind + std::string(count));
            std::cout << "  " << (it != g_seconds.end() ? it->second * 1e6 / std::stod(count) : 0);
        }
        std::cout << "\n";
    }
    std::cout << "microseconds per Down key with a reader (1,000, 10,000, 100,000)\n";
    for (const char* count : {"1000", "10000", "100000"}) {
        const auto it = g_seconds.find("reader/" + std::string(count));
        std::cout << "  " << (it != g_seconds.end() ? it->second * 1e6 : 0);
    }
    std::cout << "\n";
    if (const auto shown = g_seconds.find("view/100000"); shown != g_seconds.end()) {
        std::cout << "view, 100,000 subfolders: " << shown->second << " s (goal at most 0.5)"
                  << (shown->second <= 0.5 ? "" : "  OVER") << "\n";
    }
    return 0;
}
