// One connection to a PostgreSQL server through libpq, and the statements run on it with text
// parameters. A statement waits for the server at most the time-out given at Connect (plus a
// second, so that the server's own lock time-out, set to the same time, answers first); a
// server that does not answer by then, or a connection that breaks, throws PgError and leaves
// the connection to be made anew by Reconnect. No message holds a password: libpq's never do,
// and the URIs this program passes carry none.
#pragma once

#include <libpq-fe.h>
#include <sys/types.h>

#include <cerrno>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

class PgError : public std::runtime_error {
public:
    enum class Kind {
        Unreachable,  // no connection could be made: no server, a wrong host or port
        Refused,      // the server answered and refused: login, database, or access rules
        Lost,         // the connection broke, or the server went down, during a statement
        TimedOut,     // the server did not answer within the time-out
        Statement,    // the server refused the statement: sqlState says why
    };
    PgError(Kind kind, const std::string& message, std::string sqlState = std::string())
        : std::runtime_error(message), m_kind(kind), m_sqlState(std::move(sqlState)) {}
    Kind GetKind() const { return m_kind; }
    const std::string& SqlState() const { return m_sqlState; }

private:
    Kind m_kind;
    std::string m_sqlState;
};

using PgParam = std::optional<std::string>;  // nullopt: SQL NULL

struct PgResultDeleter {
    void operator()(PGresult* result) const { PQclear(result); }
};
using PgResult = std::unique_ptr<PGresult, PgResultDeleter>;

class PgConnection {
public:
    // Connects by the URI (as libpq reads it; its own settings win over the time-outs set here).
    static std::unique_ptr<PgConnection> Connect(const std::string& uri, int timeoutMs);
    // The connection to the URI this process kept (Keep), if any: the host services open the
    // catalogue for every voice memo they answer, and a connection costs far more than a lookup.
    // It may have broken since; the caller makes it anew then.
    static std::unique_ptr<PgConnection> Reuse(const std::string& uri, int timeoutMs);
    // Keeps a connection that is done with for the next Reuse, unless it broke or is inside a
    // transaction; one is kept, for the process that made it (a forked child never uses or
    // ends its parent's).
    static void Keep(std::unique_ptr<PgConnection> connection);
    ~PgConnection();
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;

    // Runs one statement (or, without parameters, several separated by ";"); the last result.
    PgResult Exec(const std::string& sql, const std::vector<PgParam>& params = {});
    // Runs a query and hands its rows to `row` one at a time, as the server sends them: no
    // more than one row in memory. No time-out: the rows of a large table take their time.
    void ForEachRow(const std::string& sql, const std::vector<PgParam>& params,
                    const std::function<void(const PGresult*)>& row);
    // True when the connection is known broken (Lost or TimedOut happened, or libpq says so).
    bool IsBroken() const;
    // Makes the connection anew after it broke; throws PgError when that fails.
    void Reconnect();
    // The database user this connection logged in as.
    std::string User() const;
    int TimeoutMs() const { return m_timeoutMs; }

private:
    PgConnection(PGconn* conn, std::string uri, int timeoutMs);
    // A new libpq connection by the URI; throws PgError.
    static PGconn* Open(const std::string& uri, int timeoutMs);
    // Ends the session (a forked child only forgets its parent's: the socket is shared, and
    // ending it there would end the parent's); the connection is broken until Reconnect.
    void Drop();
    void Configure();
    void Send(const std::string& sql, const std::vector<PgParam>& params);
    PgResult Collect();
    [[noreturn]] void Throw(const PGresult* result);

    PGconn* m_conn;  // null after Drop
    std::string m_uri;
    int m_timeoutMs;
    pid_t m_pid;
    bool m_broken = false;
};

// libpq's text of a failure on one line.
std::string PgOneLine(const char* message);
// An integer column of a result row.
int64_t PgInt(const PGresult* result, int row, int column);
