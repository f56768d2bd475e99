// The two catalogues the tests run against: an SQLite file, and a database of its own on the
// tests' PostgreSQL server. That server is CTest's fixture pg.Server (scripts/pg-server.sh:
// started before the tests that use it, stopped after them, also when they fail); a test
// program run by hand without it skips its server rows.
#pragma once

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "support/TempDir.h"

enum class Backend { Sqlite, Postgres };

// The row's name in a parameterised test's name.
std::string BackendName(const testing::TestParamInfo<Backend>& info);

// The tests' server's folder (the directory of its socket); nullopt when none runs.
std::optional<std::string> TestServerFolder();
// The URI of a new empty database on the tests' server, logging in as `user`.
std::string NewServerDatabase(const std::string& user = "postgres");
// The same database, logging in as another user.
std::string ServerUriAs(const std::string& uri, const std::string& user);
// Runs SQL on the database of `uri` as the server's superuser; libpq's error, empty when done.
std::string ServerSql(const std::string& uri, const std::string& sql);
// The first value the query returns, as text ("" for none).
std::string ServerValue(const std::string& uri, const std::string& sql);

// A session of the server's superuser on the database of `uri`, held open: for holding a
// lock while a catalogue waits, or cutting a catalogue's connection off.
class ServerSession {
public:
    explicit ServerSession(const std::string& uri);
    ~ServerSession();
    ServerSession(const ServerSession&) = delete;
    ServerSession& operator=(const ServerSession&) = delete;
    // Runs SQL; libpq's error, empty when done.
    std::string Sql(const std::string& sql);
    // The first value of a query ("" for none).
    std::string Value(const std::string& sql);

private:
    struct pg_conn* m_conn;
};

// This machine's name, as a local record's owner names it (USER@MACHINE).
std::string TestHostName();

// A new catalogue location of the backend: a file in `dir`, or a new database.
std::string NewCatalogueLocation(Backend backend, const TempDir& dir);

// Skips the test when it needs the server and none runs.
#define SKIP_WITHOUT_SERVER(backend)                                                   \
    if ((backend) == Backend::Postgres && !TestServerFolder()) {                       \
        GTEST_SKIP() << "no PostgreSQL server of the tests' own (run through ctest)"; \
    }
