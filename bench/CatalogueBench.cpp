// Opening one document's record in catalogues of 1,000 and 1,000,000 documents: the record is
// found through the key's index, so the larger catalogue may cost at most 1.2 times as much.
// BM_FindRecord looks records up on an open catalogue, as a sheet's load does; BM_OpenAndFind
// adds what a run of the host tool does around it (open with its checks, find, close), with the
// catalogue stamped whole so that no run reads all of it.
//
// The catalogues are made once (a million documents take some seconds) and kept in $TMPDIR as
// qdprop-catalogue-bench-N-vV.db for later runs.
//
// BM_FindServerRecord and BM_OpenAndFindServer do the same on a PostgreSQL server, with server
// documents: QDPROP_BENCH_SERVER names the server's socket folder (bench/catalogue-server.sh
// starts one with scripts/pg-server.sh), and the catalogues are made there once, as databases
// qdbench_N filled by the server itself. Without it they are skipped.
#include <libpq-fe.h>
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

// The server's catalogue of `count` server documents of three fields each, made when missing;
// empty when there is no server.
std::string ServerCatalogueOf(int64_t count) {
    const char* folder = std::getenv("QDPROP_BENCH_SERVER");
    if (folder == nullptr || *folder == 0) {
        return std::string();
    }
    const auto uriOf = [folder](const std::string& database) {
        return "postgresql:///" + database + "?host=" + folder + "&user=postgres";
    };
    const auto run = [](const std::string& uri, const std::string& sql) {
        PGconn* conn = PQconnectdb(uri.c_str());
        PGresult* result = PQexec(conn, sql.c_str());
        const ExecStatusType status = PQresultStatus(result);
        PQclear(result);
        PQfinish(conn);
        return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    };
    const std::string database = "qdbench_" + std::to_string(count);
    const std::string uri = uriOf(database);
    if (run(uri, "SELECT 1 FROM qdprop_records LIMIT 1")) {
        return uri;
    }
    run(uriOf("postgres"), "CREATE DATABASE " + database);
    Catalogue::Open(uri, CatalogueOptions{});  // the schema, as the host makes it
    // Document i is "srv" + KeyOf(i).
    const bool filled =
        run(uri, "INSERT INTO qdprop_records(kind, path, path_nocase, owner, changed_at) "
                 "SELECT 'document', p, lower(p), '', 0 FROM (SELECT 'srv/docs/f' || (i / 1000) || "
                 "'/Document ' || i || '.jpg' AS p FROM generate_series(1, " + std::to_string(count) +
                 ") AS i) AS k;"
                 "INSERT INTO qdprop_fields SELECT id, f, f || ' of document ' || id, 1, 0 FROM "
                 "qdprop_records, unnest(ARRAY['strAuthor', 'strKeywords', 'strMemo']) AS f;"
                 "ANALYZE");
    return filled ? uri : std::string();
}

// Keys of random documents of the catalogue; a server's are server paths ("srv" before them).
std::vector<std::string> RandomKeys(int64_t count, const std::string& before = "") {
    std::mt19937_64 random(42);
    std::vector<std::string> keys;
    for (int i = 0; i < 4096; ++i) {
        keys.push_back(before + KeyOf(static_cast<int64_t>(random() % static_cast<uint64_t>(count)) + 1));
    }
    return keys;
}

void FindRecords(benchmark::State& state, const std::string& location, const std::vector<std::string>& keys) {
    if (location.empty()) {
        state.SkipWithError("no catalogue (a server's needs QDPROP_BENCH_SERVER)");
        return;
    }
    const std::unique_ptr<Catalogue> catalogue = Catalogue::Open(location, CatalogueOptions{});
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

void OpenAndFind(benchmark::State& state, const std::string& location, const std::vector<std::string>& keys) {
    if (location.empty()) {
        state.SkipWithError("no catalogue (a server's needs QDPROP_BENCH_SERVER)");
        return;
    }
    size_t next = 0;
    for (auto _ : state) {
        const std::unique_ptr<Catalogue> catalogue = Catalogue::Open(location, CatalogueOptions{});
        benchmark::DoNotOptimize(catalogue->Find(keys[next++ % keys.size()]));
    }
}

void BM_FindRecord(benchmark::State& state) {
    FindRecords(state, CatalogueOf(state.range(0)), RandomKeys(state.range(0)));
}
BENCHMARK(BM_FindRecord)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

void BM_OpenAndFind(benchmark::State& state) {
    OpenAndFind(state, CatalogueOf(state.range(0)), RandomKeys(state.range(0)));
}
BENCHMARK(BM_OpenAndFind)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

void BM_FindServerRecord(benchmark::State& state) {
    FindRecords(state, ServerCatalogueOf(state.range(0)), RandomKeys(state.range(0), "srv"));
}
BENCHMARK(BM_FindServerRecord)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// Each open after the first reuses the connection the one before kept, as the host's services do.
void BM_OpenAndFindServer(benchmark::State& state) {
    OpenAndFind(state, ServerCatalogueOf(state.range(0)), RandomKeys(state.range(0), "srv"));
}
BENCHMARK(BM_OpenAndFindServer)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
