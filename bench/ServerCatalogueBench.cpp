// Opening one document's record in catalogues of 1,000 and 1,000,000 documents on a PostgreSQL
// server: the record is found through the key's index, so the larger catalogue may cost at most
// 1.2 times as much. BM_FindServerRecord looks records up on an open catalogue, as a sheet's load
// does; BM_OpenAndFindServer adds the connection and its checks, as a run of the host tool does.
//
// QDPROP_BENCH_SERVER names the server's socket folder (bench/catalogue-server.sh starts one
// with scripts/pg-server.sh); the catalogues are made there once, as databases qdbench_N, filled
// by the server itself. Without it the benchmarks are skipped.
#include <libpq-fe.h>

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "siblings/hostkit/Catalogue.h"

namespace {

std::string KeyOf(int64_t i) {
    return "srv/docs/f" + std::to_string(i / 1000) + "/Document " + std::to_string(i) + ".jpg";
}

std::string UriOf(const std::string& folder, const std::string& database) {
    return "postgresql:///" + database + "?host=" + folder + "&user=postgres";
}

bool Run(const std::string& uri, const std::string& sql) {
    PGconn* conn = PQconnectdb(uri.c_str());
    PGresult* result = PQexec(conn, sql.c_str());
    const ExecStatusType status = PQresultStatus(result);
    PQclear(result);
    PQfinish(conn);
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

// The catalogue of `count` server documents of three fields each, made when missing; empty
// when there is no server.
std::string CatalogueOf(int64_t count) {
    const char* folder = std::getenv("QDPROP_BENCH_SERVER");
    if (folder == nullptr || *folder == 0) {
        return std::string();
    }
    const std::string database = "qdbench_" + std::to_string(count);
    const std::string uri = UriOf(folder, database);
    if (Run(uri, "SELECT 1 FROM qdprop_records LIMIT 1")) {
        return uri;
    }
    Run(UriOf(folder, "postgres"), "CREATE DATABASE " + database);
    Catalogue::Open(uri, CatalogueOptions{});  // the schema, as the host makes it
    const std::string n = std::to_string(count);
    const bool filled =
        Run(uri, "INSERT INTO qdprop_records(kind, path, path_nocase, owner, changed_at) "
                 "SELECT 'document', p, lower(p), '', 0 FROM (SELECT 'srv/docs/f' || (i / 1000) || "
                 "'/Document ' || i || '.jpg' AS p FROM generate_series(1, " + n + ") AS i) AS k;"
                 "INSERT INTO qdprop_fields SELECT id, f, f || ' of document ' || id, 1, 0 FROM "
                 "qdprop_records, unnest(ARRAY['strAuthor', 'strKeywords', 'strMemo']) AS f;"
                 "ANALYZE");
    return filled ? uri : std::string();
}

std::vector<std::string> RandomKeys(int64_t count) {
    std::mt19937_64 random(42);
    std::vector<std::string> keys;
    for (int i = 0; i < 4096; ++i) {
        keys.push_back(KeyOf(static_cast<int64_t>(random() % static_cast<uint64_t>(count)) + 1));
    }
    return keys;
}

void BM_FindServerRecord(benchmark::State& state) {
    const std::string uri = CatalogueOf(state.range(0));
    if (uri.empty()) {
        state.SkipWithError("no server: set QDPROP_BENCH_SERVER (bench/catalogue-server.sh)");
        return;
    }
    const std::unique_ptr<Catalogue> catalogue = Catalogue::Open(uri, CatalogueOptions{});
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
BENCHMARK(BM_FindServerRecord)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

void BM_OpenAndFindServer(benchmark::State& state) {
    const std::string uri = CatalogueOf(state.range(0));
    if (uri.empty()) {
        state.SkipWithError("no server: set QDPROP_BENCH_SERVER (bench/catalogue-server.sh)");
        return;
    }
    const std::vector<std::string> keys = RandomKeys(state.range(0));
    size_t next = 0;
    for (auto _ : state) {
        const std::unique_ptr<Catalogue> catalogue = Catalogue::Open(uri, CatalogueOptions{});
        benchmark::DoNotOptimize(catalogue->Find(keys[next++ % keys.size()]));
    }
}
BENCHMARK(BM_OpenAndFindServer)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
