// The real-window view's speed, under Qt's offscreen platform.
//
// FirstFrame: from the call of ShowFileProp to the first painted frame of the property sheet
// (the view as the desktop's agent), for the bundled sample and for a 24-megapixel JPEG made
// here; beside it a plain Qt dialog of the same controls (the sheet's tabs, the start page's
// controls and the sheet's buttons at the same rectangles, read once from the model), built
// directly with Qt widgets, from its constructor to its first painted frame.
// Goal: the view at most 1.5 times the plain dialog.
//
// ContentPage: from a click on the File Content tab to that page's first painted frame, where
// the picture's preview is; the plain dialog makes the same page's controls then, with the
// preview decoded by Qt at the size that fits the frame. Beside them the library's own part,
// the page made in the model headless.
//
// Script: a dump of the sheet, or of every page, then Escape; headless, and with a screenshot
// at every dump, in this process and as whole runs of the host tool (without and with
// --screenshot). Goal: the screenshots at most 1.3 times the headless run.
//
// After the runs it prints the ratios.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QEventLoop>
#include <QGroupBox>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStyleFactory>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchProfile.h"
#include "platform/afx/PropertySheet.h"
#include "platform/afx/StepAgent.h"
#include "platform/afx/WindowDump.h"
#include "qdprop/ControlIds.h"
#include "qdprop/ShowFileProp.h"
#include "support/ToolRun.h"
#include "view/ViewApi.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Document {
    const char* name;
    const wchar_t* file;
    int width, height;
};
const Document kSample = {"sample", L"sample.jpg", 320, 240};
const Document kBig = {"jpeg24mp", L"big.jpg", 6000, 4000};

std::string g_dir;  // a fresh folder for the run
std::string g_profile;

// Seconds per iteration of the last run of each benchmark, by name.
struct Timing {
    double seconds = 0;
    int iterations = 0;
};
std::map<std::string, Timing> g_timings;

FilePropRecord RecordOf(const Document& d) {
    FilePropRecord record;
    record.nKind = kKindPicture;
    record.strFolder = L"C:\\Docs\\";
    record.strName = d.file;
    record.strImageType = L"JPEG Image";
    record.nWidth = d.width;
    record.nHeight = d.height;
    record.dwPictureWidth = static_cast<uint32_t>(d.width);
    record.dwPictureHeight = static_cast<uint32_t>(d.height);
    record.strYear = L"2024";
    record.strMonth = L"5";
    record.strDay = L"6";
    return record;
}

// A photograph-like picture: a sky and a ground in soft gradients, round shapes, and grain.
bool MakeBigJpeg(const std::string& path) {
    QImage image(kBig.width, kBig.height, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, kBig.height);
    sky.setColorAt(0, QColor(70, 120, 190));
    sky.setColorAt(0.55, QColor(200, 210, 225));
    sky.setColorAt(0.56, QColor(90, 110, 60));
    sky.setColorAt(1, QColor(40, 60, 30));
    painter.fillRect(image.rect(), sky);
    QRandomGenerator random(7);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 400; ++i) {
        const int x = random.bounded(kBig.width);
        const int y = random.bounded(kBig.height);
        const int r = 20 + random.bounded(300);
        QRadialGradient blob(x, y, r);
        blob.setColorAt(0,
                        QColor(random.bounded(256), random.bounded(256), random.bounded(256), 160));
        blob.setColorAt(1, QColor(0, 0, 0, 0));
        painter.setBrush(blob);
        painter.drawEllipse(QPoint(x, y), r, r);
    }
    painter.end();
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int grain = static_cast<int>(random.bounded(13)) - 6;
            const QRgb p = line[x];
            line[x] =
                qRgb(std::clamp(qRed(p) + grain, 0, 255), std::clamp(qGreen(p) + grain, 0, 255),
                     std::clamp(qBlue(p) + grain, 0, 255));
        }
    }
    return image.save(QString::fromStdString(path), "JPEG", 90);
}

// Notes the end of the first frame painted in a window: the first paint event of one of its
// widgets starts the frame's paint pass, and a queued call runs once that pass is done.
class FirstFrame : public QObject {
public:
    FirstFrame(std::function<bool(QWidget*)> isWindow, std::function<void(QWidget*)> then)
        : m_isWindow(std::move(isWindow)), m_then(std::move(then)) {
        qApp->installEventFilter(this);
    }
    ~FirstFrame() override { qApp->removeEventFilter(this); }
    Clock::time_point At() const { return m_at; }
    bool Painted() const { return m_painted; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !m_painted && watched->isWidgetType()) {
            QWidget* window = static_cast<QWidget*>(watched)->window();
            if (m_isWindow(window)) {
                m_painted = true;
                QMetaObject::invokeMethod(
                    this,
                    [this, window] {
                        m_at = Clock::now();
                        m_then(window);
                    },
                    Qt::QueuedConnection);
            }
        }
        return false;
    }

private:
    std::function<bool(QWidget*)> m_isWindow;
    std::function<void(QWidget*)> m_then;
    Clock::time_point m_at;
    bool m_painted = false;
};

void DeleteClosedWidgets() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Starts the figures of a run; Google Benchmark runs a benchmark more than once and the last
// run counts.
Timing& Start(const std::string& name) {
    return g_timings[name] = Timing();
}

void Note(benchmark::State& state, Timing& timing, double seconds) {
    state.SetIterationTime(seconds);
    timing.seconds += seconds;
    ++timing.iterations;
}

double Seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// --- the view

CAgent* ViewAgent() {
    static CAgent* agent = [] {
        const char* why = nullptr;
        CAgent* a = QDViewAgent(&why);
        if (a == nullptr) {
            std::cerr << "no view: " << (why != nullptr ? why : "?") << "\n";
            std::exit(1);
        }
        return a;
    }();
    return agent;
}

void BM_ViewFirstFrame(benchmark::State& state, const Document* document) {
    ScopedAgent scoped(ViewAgent());
    Timing& timing = Start(std::string("view/") + document->name);
    for (auto _ : state) {
        FilePropRecord record = RecordOf(*document);
        // The view's sheet is the window titled as the model's sheet; closing it is Cancel.
        FirstFrame frame([](QWidget* w) { return w->windowTitle() == "File Property"; },
                         [](QWidget* w) { w->close(); });
        const Clock::time_point start = Clock::now();
        ShowFileProp(nullptr, &record, TRUE);
        if (!frame.Painted()) {
            state.SkipWithError("the sheet was never painted");
            return;
        }
        Note(state, timing, Seconds(start, frame.At()));
        DeleteClosedWidgets();
    }
}

// --- the plain Qt dialog of the same controls

struct ControlLayout {
    int id;
    WindowClass cls;
    DWORD style;
    QString text;
    QRect rect;
    bool visible, enabled, checked;
    QStringList items;
};
struct SheetLayout {
    QString caption;
    QSize size;
    QRect tabs, page;
    QStringList tabNames;
    std::vector<ControlLayout> pages[2];  // the start page's controls and the File Content page's
    std::vector<ControlLayout> sheetControls;
};

QRect RectOf(HWND hwnd) {
    const RECT& r = hwnd->rect;
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

ControlLayout LayoutOf(HWND c) {
    QStringList items;
    for (const std::wstring& item : c->items) {
        items << QString::fromStdWString(item);
    }
    return {c->id,
            c->cls,
            c->style,
            QString::fromStdWString(c->text).remove('&'),
            RectOf(c),
            (c->style & WS_VISIBLE) != 0,
            (c->style & WS_DISABLED) == 0,
            c->check == BST_CHECKED,
            items};
}

// The sheet of the document as the model holds it when it first shows, and its File Content
// page as it first shows.
SheetLayout ReadSheet(const Document& document) {
    SheetLayout layout;
    CStepAgent agent;
    agent.Then([&](WindowOperator& op) {
        HWND sheet = op.Window();
        op.ShowPage(1);
        for (HWND control : op.CurrentPage()->children) {
            layout.pages[1].push_back(LayoutOf(control));
        }
        op.ShowPage(0);
        layout.caption = QString::fromStdWString(sheet->text);
        layout.size = RectOf(sheet).size();
        for (HWND child : sheet->children) {
            if (child->cls == WindowClass::TabControl) {
                layout.tabs = RectOf(child);
                for (const std::wstring& name : child->items) {
                    layout.tabNames << QString::fromStdWString(name);
                }
            } else if (child == op.CurrentPage()) {
                layout.page = RectOf(child);
                for (HWND control : child->children) {
                    layout.pages[0].push_back(LayoutOf(control));
                }
            } else if (child->cls != WindowClass::Dialog) {
                layout.sheetControls.push_back(LayoutOf(child));
            }
        }
        op.PressKey(Key::Escape);
    });
    ScopedAgent scoped(&agent);
    FilePropRecord record = RecordOf(document);
    ShowFileProp(nullptr, &record, TRUE);
    return layout;
}

// The preview as a Qt program makes it: the picture decoded at the size that fits the frame.
QWidget* PlainPreview(const ControlLayout& c, const Document& document, QWidget* parent) {
    QImageReader reader(QString::fromStdString(g_profile + "/drive_c/Docs/") +
                        QString::fromWCharArray(document.file));
    reader.setScaledSize(
        QSize(document.width, document.height).scaled(c.rect.size(), Qt::KeepAspectRatio));
    auto* label = new QLabel(parent);
    label->setAlignment(Qt::AlignCenter);
    label->setPixmap(QPixmap::fromImage(reader.read()));
    return label;
}

QWidget* PlainControl(const ControlLayout& c, QWidget* parent) {
    QWidget* widget = nullptr;
    const DWORD type = c.style & BS_TYPEMASK;
    switch (c.cls) {
        case WindowClass::Button:
            if (type == BS_AUTOCHECKBOX) {
                auto* box = new QCheckBox(c.text, parent);
                box->setChecked(c.checked);
                widget = box;
            } else if (type == BS_GROUPBOX) {
                widget = new QGroupBox(c.text, parent);
            } else if (type == BS_OWNERDRAW) {
                widget = new QWidget(parent);
            } else {
                auto* button = new QPushButton(c.text, parent);
                button->setDefault(type == BS_DEFPUSHBUTTON);
                widget = button;
            }
            break;
        case WindowClass::Edit:
            if ((c.style & ES_MULTILINE) != 0) {
                auto* edit = new QPlainTextEdit(c.text, parent);
                edit->setReadOnly((c.style & ES_READONLY) != 0);
                widget = edit;
            } else {
                auto* edit = new QLineEdit(c.text, parent);
                edit->setReadOnly((c.style & ES_READONLY) != 0);
                widget = edit;
            }
            break;
        case WindowClass::ListBox: {
            auto* list = new QListWidget(parent);
            list->addItems(c.items);
            widget = list;
            break;
        }
        case WindowClass::ComboBox: {
            auto* combo = new QComboBox(parent);
            combo->addItems(c.items);
            widget = combo;
            break;
        }
        case WindowClass::DateTimePicker: {
            auto* date = new QDateEdit(QDate(2024, 5, 6), parent);
            date->setCalendarPopup(true);
            widget = date;
            break;
        }
        default:
            widget = new QLabel(c.text, parent);
            break;
    }
    widget->setGeometry(c.rect);
    widget->setEnabled(c.enabled);
    widget->setVisible(c.visible);
    return widget;
}

QWidget* PlainPage(const SheetLayout& layout, int index, const Document& document, QWidget* dialog) {
    auto* page = new QWidget(dialog);
    page->setGeometry(layout.page);
    for (const ControlLayout& c : layout.pages[index]) {
        QWidget* widget = c.id == qdprop::ids::content::IDC_PREVIEW
                              ? PlainPreview(c, document, page)
                              : PlainControl(c, page);
        widget->setGeometry(c.rect);
    }
    return page;
}

// The sheet's tabs, the start page and the buttons; the File Content page is made when its tab
// is first chosen, as the sheet makes its pages.
QDialog* PlainDialog(const SheetLayout& layout, const Document& document) {
    auto* dialog = new QDialog;
    dialog->setWindowTitle(layout.caption);
    dialog->setFixedSize(layout.size);
    auto* tabs = new QTabWidget(dialog);
    tabs->setGeometry(layout.tabs);
    for (const QString& name : layout.tabNames) {
        tabs->addTab(new QWidget, name);
    }
    QWidget* start = PlainPage(layout, 0, document, dialog);
    QObject::connect(tabs, &QTabWidget::currentChanged, dialog, [=, &layout, &document](int index) {
        if (index == 1) {
            start->hide();
            PlainPage(layout, 1, document, dialog)->show();
        }
    });
    for (const ControlLayout& c : layout.sheetControls) {
        PlainControl(c, dialog);
    }
    return dialog;
}

// A person's click on the sheet's second tab, "File Content".
void ClickContentTab(QWidget* window) {
    auto* bar = window->findChild<QTabBar*>();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(1).center());
}

void BM_PlainQtFirstFrame(benchmark::State& state, const Document* document) {
    const SheetLayout layout = ReadSheet(*document);
    Timing& timing = Start(std::string("plain/") + document->name);
    for (auto _ : state) {
        QEventLoop loop;
        QDialog* dialog = nullptr;
        FirstFrame frame([&dialog](QWidget* w) { return w == dialog; },
                         [&loop](QWidget*) { loop.quit(); });
        const Clock::time_point start = Clock::now();
        dialog = PlainDialog(layout, *document);
        dialog->setWindowModality(Qt::ApplicationModal);
        dialog->show();
        loop.exec();
        Note(state, timing, Seconds(start, frame.At()));
        delete dialog;
    }
}

// From the click on the File Content tab to that page's first painted frame, with the preview.
void BM_ViewContentPage(benchmark::State& state, const Document* document) {
    ScopedAgent scoped(ViewAgent());
    Timing& timing = Start(std::string("view page/") + document->name);
    for (auto _ : state) {
        FilePropRecord record = RecordOf(*document);
        std::unique_ptr<FirstFrame> page;
        Clock::time_point start;
        FirstFrame sheet([](QWidget* w) { return w->windowTitle() == "File Property"; },
                         [&](QWidget* window) {
                             page = std::make_unique<FirstFrame>(
                                 [window](QWidget* w) { return w == window; },
                                 [](QWidget* w) { w->close(); });
                             start = Clock::now();
                             ClickContentTab(window);
                         });
        ShowFileProp(nullptr, &record, TRUE);
        if (page == nullptr || !page->Painted()) {
            state.SkipWithError("the page was never painted");
            return;
        }
        Note(state, timing, Seconds(start, page->At()));
        DeleteClosedWidgets();
    }
}

// The library's own part of it: the page made and drawn in the model, headless.
void BM_HeadlessContentPage(benchmark::State& state, const Document* document) {
    Timing& timing = Start(std::string("headless page/") + document->name);
    for (auto _ : state) {
        FilePropRecord record = RecordOf(*document);
        double seconds = 0;
        CStepAgent agent;
        agent.Then([&](WindowOperator& op) {
            const Clock::time_point start = Clock::now();
            op.ShowPage(1);
            seconds = Seconds(start, Clock::now());
            op.PressKey(Key::Escape);
        });
        ScopedAgent scoped(&agent);
        ShowFileProp(nullptr, &record, TRUE);
        Note(state, timing, seconds);
    }
}

void BM_PlainQtContentPage(benchmark::State& state, const Document* document) {
    const SheetLayout layout = ReadSheet(*document);
    Timing& timing = Start(std::string("plain page/") + document->name);
    for (auto _ : state) {
        QEventLoop loop;
        QDialog* dialog = PlainDialog(layout, *document);
        std::unique_ptr<FirstFrame> page;
        Clock::time_point start;
        FirstFrame first([dialog](QWidget* w) { return w == dialog; },
                         [&](QWidget* window) {
                             page = std::make_unique<FirstFrame>(
                                 [window](QWidget* w) { return w == window; },
                                 [&loop](QWidget*) { loop.quit(); });
                             start = Clock::now();
                             ClickContentTab(window);
                         });
        dialog->setWindowModality(Qt::ApplicationModal);
        dialog->show();
        loop.exec();
        Note(state, timing, Seconds(start, page->At()));
        delete dialog;
    }
}

// --- the script: headless, and with a screenshot at every dump

// The scripts: a dump of the sheet as it shows, or of every page; then Escape.
struct Script {
    const char* name;
    bool everyPage;
    bool shots;
};
const Script kSheetHeadless = {"sheet/headless", false, false};
const Script kSheetShots = {"sheet/screenshots", false, true};
const Script kPagesHeadless = {"pages/headless", true, false};
const Script kPagesShots = {"pages/screenshots", true, true};

void RunScript(const Script& script) {
    const std::string png = g_dir + "/shot.png";
    CStepAgent agent;
    agent.Then([&](WindowOperator& op) {
        HWND tab = GetDlgItem(op.Window(), AFX_IDC_TAB_CONTROL);
        const int pages = script.everyPage ? static_cast<int>(tab->items.size()) : 1;
        for (int i = 0; i < pages; ++i) {
            if (i > 0) {
                op.ShowPage(i);
            }
            benchmark::DoNotOptimize(DumpWindow(op.Window(), false));
            const char* error = nullptr;
            if (script.shots && !QDViewScreenshot(op.Window(), png.c_str(), &error)) {
                std::cerr << "screenshot: " << error << "\n";
                std::exit(1);
            }
        }
        op.PressKey(Key::Escape);
    });
    ScopedAgent scoped(&agent);
    FilePropRecord record = RecordOf(kSample);
    ShowFileProp(nullptr, &record, TRUE);
}

void BM_ScriptInProcess(benchmark::State& state, const Script* script) {
    Timing& timing = Start(std::string("process/") + script->name);
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        RunScript(*script);
        Note(state, timing, Seconds(start, Clock::now()));
        DeleteClosedWidgets();
    }
}

// The host tool as a person runs it, a fresh process each time.
void BM_ScriptTool(benchmark::State& state, const Script* script) {
    const std::string file = g_dir + "/" + (script->everyPage ? "pages" : "sheet") + ".txt";
    std::ofstream(file) << (script->everyPage ? "dump\npage 1\ndump\npage 2\ndump\nkey escape\n"
                                              : "dump\nkey escape\n");
    std::string command = BinaryDir() + "/app/qdprop/qdprop --profile '" + g_profile +
                          "' file 'C:\\Docs\\sample.jpg' --script '" + file + "'";
    if (script->shots) {
        command += " --screenshot '" + g_dir + "/shots" + "'";
    }
    // The tool renders offscreen on its own when there is no display; so does this run.
    command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " + command + " >/dev/null";
    Timing& timing = Start(std::string("tool/") + script->name);
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        const ToolRun run = Shell(command);
        Note(state, timing, Seconds(start, Clock::now()));
        if (run.status != 0) {
            state.SkipWithError(run.out.c_str());
            return;
        }
    }
}

// Each iteration times itself (the frame's end, not the window's closing).
#define TIMED(function, name, argument)                                                             \
    BENCHMARK_CAPTURE(function, name, argument)->UseManualTime()->Unit(benchmark::kMillisecond)

TIMED(BM_ViewFirstFrame, sample, &kSample);
TIMED(BM_PlainQtFirstFrame, sample, &kSample);
TIMED(BM_ViewFirstFrame, jpeg24mp, &kBig);
TIMED(BM_PlainQtFirstFrame, jpeg24mp, &kBig);
TIMED(BM_ViewContentPage, sample, &kSample);
TIMED(BM_PlainQtContentPage, sample, &kSample);
TIMED(BM_HeadlessContentPage, sample, &kSample);
TIMED(BM_ViewContentPage, jpeg24mp, &kBig);
TIMED(BM_PlainQtContentPage, jpeg24mp, &kBig);
TIMED(BM_HeadlessContentPage, jpeg24mp, &kBig);
TIMED(BM_ScriptInProcess, sheet_headless, &kSheetHeadless);
TIMED(BM_ScriptInProcess, sheet_screenshots, &kSheetShots);
TIMED(BM_ScriptInProcess, pages_headless, &kPagesHeadless);
TIMED(BM_ScriptInProcess, pages_screenshots, &kPagesShots);
TIMED(BM_ScriptTool, sheet_headless, &kSheetHeadless);
TIMED(BM_ScriptTool, sheet_screenshots, &kSheetShots);
TIMED(BM_ScriptTool, pages_headless, &kPagesHeadless);
TIMED(BM_ScriptTool, pages_screenshots, &kPagesShots);

void PrintRatio(const char* what, const std::string& mine, const std::string& base, double goal) {
    const auto a = g_timings.find(mine);
    const auto b = g_timings.find(base);
    if (a == g_timings.end() || b == g_timings.end() || a->second.iterations == 0 ||
        b->second.iterations == 0) {
        return;
    }
    const double ratio =
        (a->second.seconds / a->second.iterations) / (b->second.seconds / b->second.iterations);
    std::cout << what << ": " << ratio << " (goal at most " << goal << ")"
              << (ratio <= goal ? "" : "  OVER") << "\n";
}

}  // namespace

int main(int argc, char** argv) {
    // Offscreen unless told otherwise, so that the figures do not depend on a desktop.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    app.setStyle(QStyleFactory::create("Fusion"));
    const std::string folder = bench::FolderWithProfile("qdprop-viewbench");
    if (folder.empty()) {
        return 1;
    }
    g_dir = folder;
    g_profile = folder + "/profile";
    if (!MakeBigJpeg(g_profile + "/drive_c/Docs/big.jpg")) {
        std::cerr << "cannot make the 24-megapixel JPEG\n";
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    if (!g_timings.empty()) {
        std::cout << "\nratios\n";
    }
    PrintRatio("view / plain Qt, sample", "view/sample", "plain/sample", 1.5);
    PrintRatio("view / plain Qt, 24-megapixel JPEG", "view/jpeg24mp", "plain/jpeg24mp", 1.5);
    PrintRatio("File Content page, view / plain Qt, sample", "view page/sample",
               "plain page/sample", 1.5);
    PrintRatio("File Content page, view / plain Qt, 24-megapixel JPEG", "view page/jpeg24mp",
               "plain page/jpeg24mp", 1.5);
    for (const char* where : {"process", "tool"}) {
        for (const char* script : {"sheet", "pages"}) {
            const std::string base = std::string(where) + "/" + script;
            const std::string what =
                std::string("screenshots / headless, ") +
                (std::string(where) == "tool" ? "the host tool, " : "in process, ") +
                (std::string(script) == "sheet" ? "the sheet" : "every page");
            PrintRatio(what.c_str(), base + "/screenshots", base + "/headless", 1.3);
        }
    }
    return 0;
}
