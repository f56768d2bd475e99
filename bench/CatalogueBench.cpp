// Opening one document's record in catalogues of 1,000 and 1,000,000 documents: the record is
// found through the key's index, so the larger catalogue may cost at most 1.2 times as much.
// BM_FindRecord looks records up on an open catalogue, as a sheet's load does; BM_OpenAndFind
// adds what a run of the host tool does around it (open with its checks, find, close), with the
// catalogue stamped whole so that no run reads all of it.
//
// The catalogues are made once (a million documents take some seconds) and kept in $TMPDIR as
// qdprop-catalogue-bench-N-vV.db for later runs.
#include <sqlite3.h>

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "siblings/hostkit/Catalogue.h"
#include "siblings/hostkit/CatalogueKey.h"
#include "siblings/hostkit/CatalogueSchema.h"

namespace {

std::string KeyOf(int64_t i) {
    return "/docs/f" + std::to_string(i / 1000) + "/Document " + std::to_string(i) + ".jpg";
}

// Fills a new catalogue with `count` documents of three fields each, in one transaction.
bool Fill(const std::string& file, int64_t count) {
    Catalogue::Open(file, CatalogueOptions{});  // the schema, as the host makes it
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) {
        return false;
    }
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* record = nullptr;
    sqlite3_stmt* field = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO records(id, kind, path, path_nocase, changed_at) "
                       "VALUES (?, 'document', ?, ?, 0)",
                       -1, &record, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO fields VALUES (?, ?, ?, 1, 0)", -1, &field, nullptr);
    bool ok = record != nullptr && field != nullptr;
    for (int64_t i = 1; ok && i <= count; ++i) {
        const std::string key = KeyOf(i);
        const std::string nocase = CatalogueKeyNoCase(key);
        sqlite3_bind_int64(record, 1, i);
        sqlite3_bind_text(record, 2, key.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(record, 3, nocase.c_str(), -1, SQLITE_TRANSIENT);
        ok = sqlite3_step(record) == SQLITE_DONE;
        sqlite3_reset(record);
        for (const char* name : {"strAuthor", "strKeywords", "strMemo"}) {
            const std::string value = std::string(name) + " of document " + std::to_string(i);
            sqlite3_bind_int64(field, 1, i);
            sqlite3_bind_text(field, 2, name, -1, SQLITE_STATIC);
            sqlite3_bind_text(field, 3, value.c_str(), -1, SQLITE_TRANSIENT);
            ok = ok && sqlite3_step(field) == SQLITE_DONE;
            sqlite3_reset(field);
        }
    }
    sqlite3_finalize(record);
    sqlite3_finalize(field);
    ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// The catalogue of `count` documents, made when missing and stamped whole.
std::string CatalogueOf(int64_t count) {
    const char* tmp = std::getenv("TMPDIR");
    const std::string file = std::string(tmp != nullptr && *tmp != 0 ? tmp : "/tmp") +
                             "/qdprop-catalogue-bench-" + std::to_string(count) + "-v" +
                             std::to_string(CatalogueSchemaVersion()) + ".db";
    if (!std::filesystem::exists(file)) {
        const std::string temp = file + ".new";
        std::filesystem::remove(temp);
        if (!Fill(temp, count)) {
            return std::string();
        }
        std::filesystem::rename(temp, file);
        std::filesystem::remove(temp + "-checked");
    }
    Catalogue::Open(file, CatalogueOptions{});  // checked once, stamped when closed
    return file;
}

std::vector<std::string> RandomKeys(int64_t count) {
    std::mt19937_64 random(42);
    std::vector<std::string> keys;
    for (int i = 0; i < 4096; ++i) {
        keys.push_back(KeyOf(static_cast<int64_t>(random() % static_cast<uint64_t>(count)) + 1));
    }
    return keys;
}

void BM_FindRecord(benchmark::State& state) {
    const std::string file = CatalogueOf(state.range(0));
    if (file.empty()) {
        state.SkipWithError("cannot make the catalogue");
        return;
    }
    const std::unique_ptr<Catalogue> catalogue = Catalogue::Open(file, CatalogueOptions{});
    const std::vector<std::string> keys = RandomKeys(state.range(0));
    size_t next = 0;
    for (auto _ : state) {
        const std::optional<CatalogueRecord> record = catalogue->Find(keys[next++ % keys.size()]);
        if (!record || record->fields.size() != 3) {
            state.SkipWithError("a record is missing");
            return;
        }
        benchmark::DoNotOptimize(record);
    }
}
BENCHMARK(BM_FindRecord)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

void BM_OpenAndFind(benchmark::State& state) {
    const std::string file = CatalogueOf(state.range(0));
    if (file.empty()) {
        state.SkipWithError("cannot make the catalogue");
        return;
    }
    const std::vector<std::string> keys = RandomKeys(state.range(0));
    size_t next = 0;
    for (auto _ : state) {
        const std::unique_ptr<Catalogue> catalogue = Catalogue::Open(file, CatalogueOptions{});
        benchmark::DoNotOptimize(catalogue->Find(keys[next++ % keys.size()]));
    }
}
BENCHMARK(BM_OpenAndFind)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
