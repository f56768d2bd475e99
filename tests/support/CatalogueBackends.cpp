/*
 * Gives tests a fresh catalogue location per call, and superuser sessions to inspect or disturb
 * the server behind it. The server is found through a state file in the build folder, read again
 * each time a URI is built. Such URIs need a running server, so a test checks TestServerFolder
 * first. One-shot queries open and close their own session.
 */
#include "support/CatalogueBackends.h"

#include <libpq-fe.h>
#include <unistd.h>

#include <fstream>

#include "support/ToolRun.h"

namespace {

std::string UriOf(const std::string& database, const std::string& user) {
    return "postgresql:///" + database + "?host=" + *TestServerFolder() + "&user=" + user;
}

// The database part of a URI that UriOf made.
std::string DatabaseOf(const std::string& uri) {
    const size_t start = std::string("postgresql:///").size();
    return uri.substr(start, uri.find('?') - start);
}

}  // namespace

std::string BackendName(const testing::TestParamInfo<Backend>& info) {
    switch (info.param) {
        case Backend::Sqlite:
            return "Sqlite";
        case Backend::Postgres:
            return "Postgres";
    }
    return "";
}

std::optional<std::string> TestServerFolder() {
    std::ifstream state(BinaryDir() + "/pgtest.state");
    std::string folder;
    // The state file alone proves little: the folder it names must still hold "data".
    if (!std::getline(state, folder) || folder.empty() || access((folder + "/data").c_str(), F_OK) != 0) {
        return std::nullopt;
    }
    return folder;
}

// libpq hands back a connection object even when connecting fails, so the destructor has one to
// finish.
ServerSession::ServerSession(const std::string& uri) : m_conn(PQconnectdb(ServerUriAs(uri, "postgres").c_str())) {
    EXPECT_EQ(PQstatus(m_conn), CONNECTION_OK) << PQerrorMessage(m_conn);
}

ServerSession::~ServerSession() {
    PQfinish(m_conn);
}

std::string ServerSession::Sql(const std::string& sql) {
    PGresult* result = PQexec(m_conn, sql.c_str());
    const ExecStatusType status = PQresultStatus(result);
    // The message belongs to the result, so it is copied before PQclear frees it.
    const std::string error =
        status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK ? "" : PQresultErrorMessage(result);
    PQclear(result);
    return error;
}

std::string ServerSession::Value(const std::string& sql) {
    PGresult* result = PQexec(m_conn, sql.c_str());
    std::string value;
    // A failed query, no rows and an SQL NULL all give "".
    if (PQresultStatus(result) == PGRES_TUPLES_OK && PQntuples(result) > 0) {
        value = PQgetvalue(result, 0, 0);
    }
    PQclear(result);
    return value;
}

std::string ServerSql(const std::string& uri, const std::string& sql) {
    return ServerSession(uri).Sql(sql);
}

std::string ServerValue(const std::string& uri, const std::string& sql) {
    return ServerSession(uri).Value(sql);
}

std::string ServerUriAs(const std::string& uri, const std::string& user) {
    return UriOf(DatabaseOf(uri), user);
}

std::string NewServerDatabase(const std::string& user) {
    static int made = 0;
    // The process id keeps test programs running side by side apart, the counter the calls within
    // one.
    const std::string name = "qdtest_" + std::to_string(getpid()) + "_" + std::to_string(made++);
    const std::string error = ServerSql(UriOf("postgres", "postgres"), "CREATE DATABASE " + name);
    EXPECT_EQ(error, "");
    return UriOf(name, user);
}

std::string NewCatalogueLocation(Backend backend, const TempDir& dir) {
    static int made = 0;
    switch (backend) {
        case Backend::Sqlite:
            return dir.Path("catalogue" + std::to_string(made++) + ".db");
        case Backend::Postgres:
            return NewServerDatabase();
    }
    return "";
}

std::string TestHostName() {
    char name[256] = {};
    // The last byte stays zero, so a truncated name still ends.
    gethostname(name, sizeof name - 1);
    return name;
}
