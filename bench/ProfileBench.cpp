// Walking every key 0..N-1 of one N-entry section with GetPrivateProfileStringW, as the inbox
// registry is walked; the cost must grow as O(N). BM_WalkSection starts each walk on a file the
// cache has not seen in that form (its time is moved between walks, long ago), so the figure
// includes one parse. BM_WalkAfterWrite walks right after this process wrote the file, while its
// time stamp is fresh: the cache must trust its own write rather than reread the file per key.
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

// A registry of `count` entries in a folder of its own, removed with it.
class Registry {
  public:
    explicit Registry(int count) {
        if (!mkdtemp(m_folder.data())) {
            m_folder.clear();
            return;
        }
        m_path = m_folder + "/InboxRegistry.ini";
        std::ofstream out(m_path, std::ios::binary);
        out << "[InboxEntry]\r\nCount=" << count << "\r\n";
        for (int i = 0; i < count; ++i) {
            out << i << "=C:\\Photos\\Folder" << i << "\r\n";
            m_keys.push_back(std::to_wstring(i));
        }
        m_fileName.assign(m_path.begin(), m_path.end());
    }
    ~Registry() {
        if (!m_folder.empty()) {
            std::filesystem::remove_all(m_folder);
        }
    }
    bool IsMade() const { return !m_folder.empty(); }
    const std::string& Path() const { return m_path; }
    const wchar_t* FileName() const { return m_fileName.c_str(); }

    void Walk() const {
        wchar_t buffer[520];
        for (const std::wstring& key : m_keys) {
            benchmark::DoNotOptimize(
                GetPrivateProfileStringW(L"InboxEntry", key.c_str(), L"", buffer, 520, FileName()));
        }
    }

  private:
    std::string m_folder = (std::filesystem::temp_directory_path() / "qdprop-bench-XXXXXX").string();
    std::string m_path;
    std::wstring m_fileName;
    std::vector<std::wstring> m_keys;
};

enum class Before { AgedStamp, OwnWrite };

void Walk(benchmark::State& state, Before before) {
    const Registry registry(static_cast<int>(state.range(0)));
    if (!registry.IsMade()) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    int64_t walk = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++walk;
        if (before == Before::AgedStamp) {
            MoveModified(registry.Path(), walk);
        } else if (!WritePrivateProfileStringW(L"InboxEntry", L"ActiveCount",
                                               std::to_wstring(walk).c_str(),
                                               registry.FileName())) {
            state.SkipWithError("the write failed");
            return;
        }
        state.ResumeTiming();
        registry.Walk();
    }
    state.SetComplexityN(state.range(0));
}

void BM_WalkSection(benchmark::State& state) {
    Walk(state, Before::AgedStamp);
}

void BM_WalkAfterWrite(benchmark::State& state) {
    Walk(state, Before::OwnWrite);
}

BENCHMARK(BM_WalkSection)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

BENCHMARK(BM_WalkAfterWrite)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
