// The File Content page's preview from the file, as MakePreview makes it (a PIsm object and a
// thumbnail of the fitted size through the imaging library, the library already started), on
// large pictures the benchmark makes itself: a 24-megapixel JPEG, the same as a progressive
// JPEG, a 12- and a 50-megapixel TIFF and a 24-megapixel PNG, each photograph-like (grain in
// every channel, edges). Beside it, for the JPEGs, the floor: the file read with one read and
// decoded by libjpeg-turbo at 1/8 scale; for every picture, the image library's own
// vips_thumbnail of the same file and size. After the runs it prints the ratios and each
// preview's peak memory, measured in a fresh process of this program (peak resident size, and
// the increase over the started library).
//
// Goals: a JPEG preview at most 1.3 times the floor; peak under 48 MB for the 24-megapixel
// JPEG and at most 72 MB for the 50-megapixel TIFF, whose preview takes at most 1.1 times
// vips_thumbnail.
#include <benchmark/benchmark.h>
#include <vips/vips.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#if QDPROP_HAVE_TURBOJPEG
#include <turbojpeg.h>
#endif

#include "platform/win32/DriveNamespace.h"
#include "qdprop/sheet/PreviewFit.h"
#include "siblings/imaging/Dib.h"
#include "siblings/imaging/ImageOps.h"
#include "siblings/imaging/PIsm.h"
#include "siblings/imaging/VipsRuntime.h"

namespace {

// The preview frame of the page: 59 x 47 dialog units.
constexpr int kFrameWidth = 88;
constexpr int kFrameHeight = 70;

struct Sample {
    const char* name;
    const char* file;
    int width, height;
    const char* saveOptions;
    bool jpeg;
};
const Sample kSamples[] = {
    {"jpeg24mp", "big.jpg", 6000, 4000, "[Q=90]", true},
    {"progressive24mp", "progressive.jpg", 6000, 4000, "[Q=90,interlace]", true},
    {"tiff12mp", "medium.tif", 4000, 3000, "", false},
    {"tiff50mp", "large.tif", 8660, 5774, "", false},
    {"png24mp", "big.png", 6000, 4000, "[compression=6]", false},
};

std::string g_folder;

std::string PathOf(const Sample& s) { return g_folder + "/" + s.file; }

// Owns the images of a chain of operations and drops them together.
class ImageChain {
public:
    ImageChain() = default;
    ImageChain(const ImageChain&) = delete;
    ImageChain& operator=(const ImageChain&) = delete;
    ~ImageChain() {
        for (VipsImage* i : m_images) {
            g_object_unref(i);
        }
    }
    // The result of op (called with the address for it), kept; null once any step failed.
    template <typename Op>
    VipsImage* Make(Op op) {
        VipsImage* out = nullptr;
        if (!m_ok || op(&out) != 0 || out == nullptr) {
            m_ok = false;
            return nullptr;
        }
        m_images.push_back(out);
        return out;
    }

private:
    std::vector<VipsImage*> m_images;
    bool m_ok = true;
};

// A photograph-like picture, about as hard to compress as a photograph: strong grain in every
// channel over tiles of two brightnesses, whose edges run through the whole picture.
bool MakeSample(const Sample& s) {
    ImageChain c;
    VipsImage* noise[3] = {};
    for (VipsImage*& band : noise) {
        band = c.Make([&](VipsImage** out) {
            return vips_gaussnoise(out, s.width, s.height, "sigma", 16.0, "mean", 112.0, nullptr);
        });
    }
    VipsImage* grain = c.Make([&](VipsImage** out) { return vips_bandjoin(noise, out, 3, nullptr); });
    VipsImage* xy = c.Make([&](VipsImage** out) { return vips_xyz(out, s.width, s.height, nullptr); });
    const double perCell[] = {1.0 / 256, 1.0 / 192};
    const double none[] = {0, 0};
    VipsImage* cells =
        c.Make([&](VipsImage** out) { return vips_linear(xy, out, perCell, none, 2, nullptr); });
    VipsImage* floored = c.Make([&](VipsImage** out) { return vips_floor(cells, out, nullptr); });
    VipsImage* cellX =
        c.Make([&](VipsImage** out) { return vips_extract_band(floored, out, 0, nullptr); });
    VipsImage* cellY =
        c.Make([&](VipsImage** out) { return vips_extract_band(floored, out, 1, nullptr); });
    VipsImage* sum = c.Make([&](VipsImage** out) { return vips_add(cellX, cellY, out, nullptr); });
    VipsImage* parity =
        c.Make([&](VipsImage** out) { return vips_remainder_const1(sum, out, 2.0, nullptr); });
    VipsImage* tiles =
        c.Make([&](VipsImage** out) { return vips_linear1(parity, out, 64.0, 0.0, nullptr); });
    VipsImage* picture = c.Make([&](VipsImage** out) { return vips_add(grain, tiles, out, nullptr); });
    VipsImage* pixels = c.Make([&](VipsImage** out) { return vips_cast_uchar(picture, out, nullptr); });
    return pixels != nullptr &&
           vips_image_write_to_file(pixels, (PathOf(s) + s.saveOptions).c_str(), nullptr) == 0;
}

// What MakePreview does for a picture on a local disk.
bool Preview(const Sample& s) {
    const auto fit = FitPreview(static_cast<uint32_t>(s.width), static_cast<uint32_t>(s.height),
                                kFrameWidth, kFrameHeight);
    PIsm* ism = new PIsm;
    const std::wstring path = win32::Widen(PathOf(s));
    const BOOL made = ISM_FioGetThumbnail(ism, path.c_str(), fit->width, fit->height);
    delete ism;
    return made != 0;
}

// The image library's own thumbnail of the file, to the same size, into memory.
bool VipsThumbnail(const Sample& s) {
    const auto fit = FitPreview(static_cast<uint32_t>(s.width), static_cast<uint32_t>(s.height),
                                kFrameWidth, kFrameHeight);
    VipsImage* out = nullptr;
    if (vips_thumbnail(PathOf(s).c_str(), &out, fit->width, "height", fit->height, "size",
                       VIPS_SIZE_FORCE, nullptr) != 0) {
        vips_error_clear();
        return false;
    }
    size_t size = 0;
    void* pixels = vips_image_write_to_memory(out, &size);
    g_object_unref(out);
    g_free(pixels);
    return pixels != nullptr;
}

void BM_VipsThumbnail(benchmark::State& state, const Sample* s) {
    for (auto _ : state) {
        if (!VipsThumbnail(*s)) {
            state.SkipWithError("no thumbnail");
            return;
        }
    }
}

void BM_Preview(benchmark::State& state, const Sample* s) {
    for (auto _ : state) {
        if (!Preview(*s)) {
            state.SkipWithError("no preview");
            return;
        }
    }
}

#if QDPROP_HAVE_TURBOJPEG
// The whole file with one read of its size.
std::vector<unsigned char> ReadFile(const std::string& path) {
    std::vector<unsigned char> bytes;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        if (fd >= 0) {
            ::close(fd);
        }
        return bytes;
    }
    bytes.resize(static_cast<size_t>(st.st_size));
    const ssize_t got = ::read(fd, bytes.data(), bytes.size());
    bytes.resize(got > 0 ? static_cast<size_t>(got) : 0);
    ::close(fd);
    return bytes;
}

// Reads the file and decodes it at 1/8 scale, the least a JPEG decoder can do.
bool DecodeEighth(tjhandle handle, tjscalingfactor eighth, const Sample& s,
                  std::vector<unsigned char>& pixels) {
    const std::vector<unsigned char> file = ReadFile(PathOf(s));
    int width = 0, height = 0, subsampling = 0, colourspace = 0;
    if (tjDecompressHeader3(handle, file.data(), file.size(), &width, &height, &subsampling,
                            &colourspace) != 0) {
        return false;
    }
    const int w = TJSCALED(width, eighth);
    const int h = TJSCALED(height, eighth);
    pixels.resize(static_cast<size_t>(w) * h * 3);
    return tjDecompress2(handle, file.data(), file.size(), pixels.data(), w, 0, h, TJPF_RGB, 0) == 0;
}

constexpr tjscalingfactor kEighth = {1, 8};

bool FloorOnce(const Sample& s) {
    tjhandle handle = tjInitDecompress();
    std::vector<unsigned char> pixels;
    const bool ok = DecodeEighth(handle, kEighth, s, pixels);
    tjDestroy(handle);
    return ok;
}

void BM_TurboJpegEighth(benchmark::State& state, const Sample* s) {
    tjhandle handle = tjInitDecompress();
    const tjscalingfactor eighth = kEighth;
    std::vector<unsigned char> pixels;
    for (auto _ : state) {
        if (!DecodeEighth(handle, eighth, *s, pixels)) {
            state.SkipWithError("decode failed");
            break;
        }
        benchmark::DoNotOptimize(pixels.data());
    }
    tjDestroy(handle);
}
#endif

// Collects each run's time per iteration, for the ratios.
class CollectingReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> seconds;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.iterations > 0 && !r.error_occurred) {
                seconds[r.benchmark_name()] = r.real_accumulated_time / static_cast<double>(r.iterations);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

long StatusKb(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(key, 0) == 0) {
            return std::stol(line.substr(std::strlen(key)));
        }
    }
    return -1;
}

enum class Maker { Preview, Floor, VipsThumbnail };

// In a fresh process: start the library, reset the peak, make one preview (or the floor's 1/8
// decode, or vips_thumbnail's); prints the peak resident size and its increase over the started
// library, in kilobytes.
int PeakMode(const std::string& folder, const std::string& name, Maker maker) {
    g_folder = folder;
    imaging::StartVips();
    for (const Sample& s : kSamples) {
        if (name == s.name) {
            const long before = StatusKb("VmRSS:");
            std::ofstream("/proc/self/clear_refs") << "5";
            bool made = false;
            switch (maker) {
                case Maker::Preview:
                    made = Preview(s);
                    break;
                case Maker::Floor:
#if QDPROP_HAVE_TURBOJPEG
                    made = FloorOnce(s);
#endif
                    break;
                case Maker::VipsThumbnail:
                    made = VipsThumbnail(s);
                    break;
            }
            if (!made) {
                return 1;
            }
            std::printf("%ld %ld\n", StatusKb("VmHWM:"), StatusKb("VmHWM:") - before);
            return 0;
        }
    }
    return 1;
}

constexpr const char* kPeakOptions[] = {"--peak", "--peak-floor", "--peak-vips"};

std::string PeakOf(const Sample& s, Maker maker) {
    std::error_code ec;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe", ec).string();
    const std::string command = "'" + self + "' " + kPeakOptions[static_cast<int>(maker)] + " '" +
                                g_folder + "' " + s.name;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return "?";
    }
    long peak = 0, increase = 0;
    const int n = std::fscanf(pipe, "%ld %ld", &peak, &increase);
    pclose(pipe);
    if (n != 2) {
        return "?";
    }
    char text[64];
    std::snprintf(text, sizeof text, "%.1f MB (+%.1f MB)", peak / 1024.0, increase / 1024.0);
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    for (int m = 0; argc == 4 && m < 3; ++m) {
        if (std::strcmp(argv[1], kPeakOptions[m]) == 0) {
            return PeakMode(argv[2], argv[3], static_cast<Maker>(m));
        }
    }
    std::string pattern =
        (std::filesystem::temp_directory_path() / "qdprop-preview-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::cerr << "cannot make a temporary folder\n";
        return 1;
    }
    g_folder = pattern;
    // The pictures are large: they go when the run ends, however it ends.
    struct Cleanup {
        ~Cleanup() {
            std::error_code ec;
            std::filesystem::remove_all(g_folder, ec);
        }
    } cleanup;
    if (!imaging::StartVips()) {
        std::cerr << "the image library does not start\n";
        return 1;
    }
    std::cout << "making the sample pictures in " << g_folder << " ..." << std::endl;
    for (const Sample& s : kSamples) {
        if (!MakeSample(s)) {
            std::cerr << "cannot make " << s.file << ": " << vips_error_buffer() << "\n";
            return 1;
        }
        benchmark::RegisterBenchmark((std::string("Preview/") + s.name).c_str(), BM_Preview, &s)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("VipsThumbnail/") + s.name).c_str(),
                                     BM_VipsThumbnail, &s)
            ->Unit(benchmark::kMillisecond);
#if QDPROP_HAVE_TURBOJPEG
        if (s.jpeg) {
            benchmark::RegisterBenchmark((std::string("TurboJpegEighth/") + s.name).c_str(),
                                         BM_TurboJpegEighth, &s)
                ->Unit(benchmark::kMillisecond);
        }
#endif
    }
    benchmark::Initialize(&argc, argv);
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\n%-16s %10s %9s %6s %11s %6s   %-20s %-20s %s\n", "picture", "preview ms",
                "floor ms", "ratio", "vips_thumb.", "ratio", "peak memory", "floor's peak",
                "vips_thumbnail's peak");
    for (const Sample& s : kSamples) {
        const auto ours = reporter.seconds.find(std::string("Preview/") + s.name);
        const auto floor = reporter.seconds.find(std::string("TurboJpegEighth/") + s.name);
        const auto vips = reporter.seconds.find(std::string("VipsThumbnail/") + s.name);
        if (ours == reporter.seconds.end()) {
            continue;
        }
        char vipsText[32] = "-";
        char vipsRatio[32] = "-";
        if (vips != reporter.seconds.end()) {
            std::snprintf(vipsText, sizeof vipsText, "%.1f", vips->second * 1e3);
            std::snprintf(vipsRatio, sizeof vipsRatio, "%.2f", ours->second / vips->second);
        }
        char floorText[32] = "-";
        char ratioText[32] = "-";
        if (floor != reporter.seconds.end()) {
            std::snprintf(floorText, sizeof floorText, "%.1f", floor->second * 1e3);
            std::snprintf(ratioText, sizeof ratioText, "%.2f", ours->second / floor->second);
        }
        std::printf("%-16s %10.1f %9s %6s %11s %6s   %-20s %-20s %s\n", s.name,
                    ours->second * 1e3, floorText, ratioText, vipsText, vipsRatio,
                    PeakOf(s, Maker::Preview).c_str(),
                    floor != reporter.seconds.end() ? PeakOf(s, Maker::Floor).c_str() : "-",
                    PeakOf(s, Maker::VipsThumbnail).c_str());
    }
    benchmark::Shutdown();
    return 0;
}
