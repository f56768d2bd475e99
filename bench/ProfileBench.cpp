// Walking every key 0..N-1 of one N-entry section with GetPrivateProfileStringW, as the inbox
// registry is walked. Each walk starts on a file the cache has not seen in that form (its time
// is moved between walks), so the figure includes one parse; the cost must grow as O(N).
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/win32/Profile.h"

namespace {

// Changes the file's stamp; long ago, so that the cache may trust it without rereading.
void MoveModified(const std::string& path, int64_t step) {
    timespec now = {};
    clock_gettime(CLOCK_REALTIME, &now);
    const timespec when = {now.tv_sec - 3600, static_cast<long>(step % 1'000'000'000)};
    const timespec times[2] = {when, when};
    utimensat(AT_FDCWD, path.c_str(), times, 0);
}

void BM_WalkSection(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    std::string folder = "/tmp/qdprop-bench-XXXXXX";
    if (!mkdtemp(folder.data())) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    const std::string path = folder + "/InboxRegistry.ini";
    {
        std::ofstream out(path, std::ios::binary);
        out << "[InboxEntry]\r\nCount=" << count << "\r\n";
        for (int i = 0; i < count; ++i) {
            out << i << "=C:\\Photos\\Folder" << i << "\r\n";
        }
    }
    const std::wstring fileName(path.begin(), path.end());
    std::vector<std::wstring> keys;
    for (int i = 0; i < count; ++i) {
        keys.push_back(std::to_wstring(i));
    }
    wchar_t buffer[520];
    int64_t walk = 0;
    for (auto _ : state) {
        state.PauseTiming();
        MoveModified(path, ++walk);
        state.ResumeTiming();
        for (const std::wstring& key : keys) {
            benchmark::DoNotOptimize(GetPrivateProfileStringW(L"InboxEntry", key.c_str(), L"",
                                                              buffer, 520, fileName.c_str()));
        }
    }
    state.SetComplexityN(count);
    std::filesystem::remove_all(folder);
}

BENCHMARK(BM_WalkSection)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
