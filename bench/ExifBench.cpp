// Reading the report's tags from a camera-like picture made with the project's Exif fixture
// builder (about 30 Exif entries, an Interoperability IFD, a 20 KB thumbnail in IFD1; as JPEG
// and as TIFF; no real camera files are at hand), warm in the page cache:
//   ours:    CExif::IsExifFile + CExif::ReadExifInfo, as the sheet and the page call them, on a
//            file not seen before (the kept first block forgotten before each check)
//   ours from memory: the same on the bytes in memory, the decoding alone
//   floor:   the least any reader can do: open, one pread of 4 KiB at the start, close
//   libexif: the same tags from the same JPEG, with its default options and with every
//            option off (when built with QDPROP_HAVE_LIBEXIF)
// Prints ours / floor and libexif / ours at the end.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <thread>
#include <string>
#include <vector>

#include "qdprop/exif/Exif.h"
#include "qdprop/exif/ExifReport.h"
#include "qdprop/exif/ExifTags.h"
#include "qdprop/exif/FileByteSource.h"
#include "qdprop/exif/MemoryByteSource.h"
#include "support/ExifFixture.h"

#if QDPROP_HAVE_LIBEXIF
#include <libexif/exif-data.h>
#include <libexif/exif-loader.h>
#endif

namespace {

using namespace exiftest;

struct Picture {
    std::string linuxPath;
    std::wstring path;
};

struct Pictures {
    ScratchDir dir;
    Picture jpeg;
    Picture tiff;

    Pictures() {
        const ExifFixture camera = CameraFixture(ByteOrder::Intel);
        Make(jpeg, "DSC00001.JPG", camera, true);
        Make(tiff, "DSC00001.TIF", camera, false);
    }

    void Make(Picture& picture, const std::string& name, const ExifFixture& f, bool bJpeg) {
        picture.path = dir.Write(name, bJpeg ? f.Jpeg({}) : f.Tiff());
        picture.linuxPath = (dir.Path() / name).string();
    }
};

Pictures& Files() {
    static Pictures pictures;
    return pictures;
}

void Ours(benchmark::State& state, const Picture& picture) {
    for (auto _ : state) {
        FileByteSource::ForgetRecentBlock();
        CExif sheetCheck;
        BOOL bIsExif = sheetCheck.IsExifFile(picture.path.c_str());
        CExif page;
        ExifInfoRecord record;
        BOOL bRead = page.ReadExifInfo(picture.path.c_str(), &record);
        benchmark::DoNotOptimize(bIsExif);
        benchmark::DoNotOptimize(bRead);
        benchmark::DoNotOptimize(record);
        if (!bIsExif || !bRead) {
            state.SkipWithError("not read");
        }
    }
}

void Floor(benchmark::State& state, const Picture& picture) {
    char buffer[FileByteSource::kBlockSize];
    for (auto _ : state) {
        const int fd = ::open(picture.linuxPath.c_str(), O_RDONLY | O_CLOEXEC);
        benchmark::DoNotOptimize(::pread(fd, buffer, sizeof buffer, 0));
        ::close(fd);
        benchmark::ClobberMemory();
    }
}

void BM_Ours_Jpeg(benchmark::State& state) {
    Ours(state, Files().jpeg);
}
void BM_Ours_Tiff(benchmark::State& state) {
    Ours(state, Files().tiff);
}
void BM_Floor_Jpeg(benchmark::State& state) {
    Floor(state, Files().jpeg);
}
void BM_Floor_Tiff(benchmark::State& state) {
    Floor(state, Files().tiff);
}
BENCHMARK(BM_Ours_Jpeg);
// The same calls on the bytes in memory: what the decoding costs without any system call.
void BM_OursFromMemory_Jpeg(benchmark::State& state) {
    static const Bytes bytes = CameraFixture(ByteOrder::Intel).Jpeg({});
    for (auto _ : state) {
        MemoryByteSource source(bytes.data(), bytes.size());
        CExif sheetCheck(source);
        BOOL bIsExif = sheetCheck.IsExifFile(L"x");
        CExif page(source);
        ExifInfoRecord record;
        BOOL bRead = page.ReadExifInfo(L"x", &record);
        benchmark::DoNotOptimize(bIsExif);
        benchmark::DoNotOptimize(bRead);
        benchmark::DoNotOptimize(record);
    }
}
BENCHMARK(BM_OursFromMemory_Jpeg);
BENCHMARK(BM_Ours_Tiff);
BENCHMARK(BM_Floor_Jpeg);
BENCHMARK(BM_Floor_Tiff);

// A folder of `files` files with the camera picture among them, and no label file. A folder
// that large is one a person has kept for a while: it is left to settle (its time older than
// the drive namespace's two seconds) before anything is timed.
struct PictureFolder {
    ScratchDir dir;
    std::wstring picture;
    std::wstring withSound;
    std::wstring withoutSound;
    explicit PictureFolder(int files) {
        for (int i = 0; i < files - 2; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "IMG%06d.JPG", i);
            WriteBytes(dir.Path() / name, Bytes{});
        }
        WriteBytes(dir.Path() / "DSC00001.WAV", Bytes{'R', 'I', 'F', 'F'});
        picture = dir.Write("DSC00003.JPG", CameraFixture(ByteOrder::Intel).Jpeg({}));
        withSound = DrivePath(dir.Path() / "DSC00001.JPG");
        withoutSound = DrivePath(dir.Path() / "DSC00002.JPG");
        std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    }
};

// The page's question for the camera's sound file in a folder of 100,000 files: the name as
// cameras write it (DSC00001.WAV), found without a look through the folder; and a picture
// without one, where the folder is searched for the name in any letter case once while it
// stays as it is.
PictureFolder& Folder() {
    static PictureFolder folder(100000);
    return folder;
}

PictureFolder& SmallFolder() {
    static PictureFolder folder(10);
    return folder;
}

void BM_SoundFileInALargeFolder(benchmark::State& state) {
    const CExif exif;
    Folder();  // made before the timing
    for (auto _ : state) {
        if (!exif.IsSoundFileExist(Folder().withSound.c_str())) {
            state.SkipWithError("not found");
        }
    }
}
BENCHMARK(BM_SoundFileInALargeFolder);

void BM_NoSoundFileInALargeFolder(benchmark::State& state) {
    const CExif exif;
    Folder();
    for (auto _ : state) {
        benchmark::DoNotOptimize(exif.IsSoundFileExist(Folder().withoutSound.c_str()));
    }
}
BENCHMARK(BM_NoSoundFileInALargeFolder);

// The EXIF page's report as FillExifText makes it: the picture's tags, then the label text of
// each from the label file beside it, which is not there.
void Report(benchmark::State& state, const PictureFolder& folder) {
    const std::wstring labelFolder = folder.picture.substr(0, folder.picture.rfind(L'\\'));
    for (auto _ : state) {
        FileByteSource::ForgetRecentBlock();
        CExif page;
        ExifInfoRecord record;
        if (!page.ReadExifInfo(folder.picture.c_str(), &record)) {
            state.SkipWithError("not read");
            break;
        }
        const std::wstring text = ExifReportText(record, ExifLabelFile(labelFolder));
        benchmark::DoNotOptimize(text.data());
    }
}
void BM_ReportInAFolderOf10(benchmark::State& state) {
    Report(state, SmallFolder());
}
void BM_ReportInAFolderOf100000(benchmark::State& state) {
    Report(state, Folder());
}
BENCHMARK(BM_ReportInAFolderOf10);
BENCHMARK(BM_ReportInAFolderOf100000);

#if QDPROP_HAVE_LIBEXIF
// The report's tags out of libexif's tree, so that no reader is spared the decoding.
uint64_t SumOfTags(ExifData* data) {
    const ExifByteOrder order = exif_data_get_byte_order(data);
    uint64_t sum = 0;
    for (const WORD* tag = ExifReportTags; *tag != 0; ++tag) {
        ExifEntry* entry =
            exif_content_get_entry(data->ifd[EXIF_IFD_EXIF], static_cast<ExifTag>(*tag));
        if (!entry || !entry->data) {
            continue;
        }
        switch (entry->format) {
            case EXIF_FORMAT_SHORT:
                sum += exif_get_short(entry->data, order);
                break;
            case EXIF_FORMAT_LONG:
                sum += exif_get_long(entry->data, order);
                break;
            case EXIF_FORMAT_RATIONAL:
                sum += exif_get_rational(entry->data, order).denominator;
                break;
            case EXIF_FORMAT_SRATIONAL:
                sum += exif_get_srational(entry->data, order).denominator;
                break;
            default:
                sum += entry->size ? entry->data[0] : 0;
                break;
        }
    }
    ExifEntry* index = exif_content_get_entry(data->ifd[EXIF_IFD_INTEROPERABILITY],
                                              EXIF_TAG_INTEROPERABILITY_INDEX);
    return sum + (index && index->data ? index->data[0] : 0);
}

void BM_LibExif_Jpeg(benchmark::State& state) {
    const Picture& picture = Files().jpeg;
    for (auto _ : state) {
        ExifData* data = exif_data_new_from_file(picture.linuxPath.c_str());
        if (!data) {
            state.SkipWithError("not read");
            break;
        }
        benchmark::DoNotOptimize(SumOfTags(data));
        exif_data_unref(data);
    }
}
BENCHMARK(BM_LibExif_Jpeg);

// Without checking tags against the standard, fixing them or interpreting the maker note.
void BM_LibExifOptionsOff_Jpeg(benchmark::State& state) {
    const Picture& picture = Files().jpeg;
    for (auto _ : state) {
        ExifLoader* loader = exif_loader_new();
        exif_loader_write_file(loader, picture.linuxPath.c_str());
        const unsigned char* buffer = nullptr;
        unsigned int size = 0;
        exif_loader_get_buf(loader, &buffer, &size);
        ExifData* data = exif_data_new();
        exif_data_unset_option(data, EXIF_DATA_OPTION_IGNORE_UNKNOWN_TAGS);
        exif_data_unset_option(data, EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
        exif_data_set_option(data, EXIF_DATA_OPTION_DONT_CHANGE_MAKER_NOTE);
        exif_data_load_data(data, buffer, size);
        benchmark::DoNotOptimize(SumOfTags(data));
        exif_data_unref(data);
        exif_loader_unref(loader);
    }
}
BENCHMARK(BM_LibExifOptionsOff_Jpeg);
#endif

// Keeps each benchmark's time per iteration, for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                m_times[run.benchmark_name()] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void PrintRatio(const char* text, const std::string& a, const std::string& b) const {
        const auto x = m_times.find(a);
        const auto y = m_times.find(b);
        if (x != m_times.end() && y != m_times.end() && y->second > 0) {
            std::printf("%-40s %6.2f\n", text, x->second / y->second);
        }
    }

  private:
    std::map<std::string, double> m_times;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Files();
    SmallFolder();
    Folder();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("ours / floor, JPEG (target <= 1.5)", "BM_Ours_Jpeg", "BM_Floor_Jpeg");
    reporter.PrintRatio("ours / floor, TIFF (target <= 1.5)", "BM_Ours_Tiff", "BM_Floor_Tiff");
    reporter.PrintRatio("ours from memory / floor, JPEG", "BM_OursFromMemory_Jpeg",
                        "BM_Floor_Jpeg");
    reporter.PrintRatio("report, 100,000 files / 10 (target <= 1.2)", "BM_ReportInAFolderOf100000",
                        "BM_ReportInAFolderOf10");
    reporter.PrintRatio("libexif / ours, JPEG, defaults", "BM_LibExif_Jpeg", "BM_Ours_Jpeg");
    reporter.PrintRatio("libexif / ours, JPEG, options off", "BM_LibExifOptionsOff_Jpeg",
                        "BM_Ours_Jpeg");
    benchmark::Shutdown();
    return 0;
}
