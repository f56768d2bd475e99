// Reading the report's tags from a camera-like picture (about 30 Exif entries, an
// Interoperability IFD, a 20 KB thumbnail in IFD1; as JPEG and as TIFF), warm in the page cache:
//   ours:    CExif::IsExifFile + CExif::ReadExifInfo, as the sheet and the page call them
//   floor:   open, pread exactly the bytes the values need, close
//   libexif: the same tags from the same JPEG (when built with QDPROP_HAVE_LIBEXIF)
// Prints ours / floor and libexif / ours at the end.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "qdprop/exif/Exif.h"
#include "qdprop/exif/ExifReport.h"
#include "qdprop/exif/ExifTags.h"
#include "support/ExifFixture.h"

#if QDPROP_HAVE_LIBEXIF
#include <libexif/exif-data.h>
#endif

namespace {

using namespace exiftest;

struct Picture {
    std::string linuxPath;
    std::wstring path;
    // Absolute positions and sizes of the values the report needs, in file order.
    std::vector<std::pair<off_t, size_t>> values;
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
        TiffLayout layout;
        const Bytes bytes = bJpeg ? f.Jpeg({}, &layout) : f.Tiff(&layout);
        const off_t base = bJpeg ? static_cast<off_t>(ExifFixture::TiffBase({})) : 0;
        picture.path = dir.Write(name, bytes);
        picture.linuxPath = (dir.Path() / name).string();
        for (const TiffLayout::Value& v : layout.exifValues) {
            for (const WORD* tag = ExifReportTags; *tag != 0; ++tag) {
                if (*tag == v.tag) {
                    picture.values.emplace_back(base + v.offset, v.size);
                }
            }
        }
        // The Interoperability index, for R98.
        picture.values.emplace_back(base + layout.interopIfd + 2 + 8, 4);
    }
};

Pictures& Files() {
    static Pictures pictures;
    return pictures;
}

void Ours(benchmark::State& state, const Picture& picture) {
    for (auto _ : state) {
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
    char buffer[64];
    for (auto _ : state) {
        const int fd = ::open(picture.linuxPath.c_str(), O_RDONLY | O_CLOEXEC);
        for (const auto& [at, size] : picture.values) {
            benchmark::DoNotOptimize(::pread(fd, buffer, std::min(size, sizeof buffer), at));
        }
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
BENCHMARK(BM_Ours_Tiff);
BENCHMARK(BM_Floor_Jpeg);
BENCHMARK(BM_Floor_Tiff);

#if QDPROP_HAVE_LIBEXIF
void BM_LibExif_Jpeg(benchmark::State& state) {
    const Picture& picture = Files().jpeg;
    for (auto _ : state) {
        ExifData* data = exif_data_new_from_file(picture.linuxPath.c_str());
        if (!data) {
            state.SkipWithError("not read");
            break;
        }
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
        sum += index && index->data ? index->data[0] : 0;
        benchmark::DoNotOptimize(sum);
        exif_data_unref(data);
    }
}
BENCHMARK(BM_LibExif_Jpeg);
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
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("ours / floor, JPEG (target <= 2)", "BM_Ours_Jpeg", "BM_Floor_Jpeg");
    reporter.PrintRatio("ours / floor, TIFF (target <= 2)", "BM_Ours_Tiff", "BM_Floor_Tiff");
    reporter.PrintRatio("libexif / ours, JPEG (target >= 6)", "BM_LibExif_Jpeg", "BM_Ours_Jpeg");
    benchmark::Shutdown();
    return 0;
}
