/*
 * Wraps a libpq session: opens it with time-outs, sends statements, collects answers and turns
 * failures into PgError kinds. Exec is Send followed by Collect, while ForEachRow sends and then
 * hands over rows as they arrive. Throw marks a lost session as broken, and Send then refuses work
 * until Reconnect. One idle connection is shared through the mutex-guarded g_kept: Keep stores it
 * and Reuse takes it out again.
 */
#include "PgConnection.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <mutex>

namespace {

// Server answers (SQLSTATE) that mean the session is gone: the connection exceptions (class 08),
// and the server shutting down, crashing or starting under it.
constexpr const char* kConnectionExceptionClass = "08";
constexpr const char* kSessionEnded[] = {"57P01" /* admin_shutdown */, "57P02" /* crash_shutdown */,
                                         "57P03" /* cannot_connect_now */};

// rfind with position 0 is a prefix test, so "08006" matches class 08. An empty state, as when
// there is no result, matches neither test.
bool IsLostState(const std::string& state) {
    return state.rfind(kConnectionExceptionClass, 0) == 0 ||
           std::find(std::begin(kSessionEnded), std::end(kSessionEnded), state) != std::end(kSessionEnded);
}

std::mutex g_keptMutex;
std::unique_ptr<PgConnection> g_kept;

std::string StateOf(const PGresult* result) {
    const char* state = result != nullptr ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    return state != nullptr ? state : "";
}

}  // namespace

std::string PgOneLine(const char* message) {
    std::string text = message != nullptr ? message : "";
    std::replace(text.begin(), text.end(), '\t', ' ');
    std::replace(text.begin(), text.end(), '\n', ' ');
    while (!text.empty() && text.back() == ' ') {
        text.pop_back();
    }
    std::string one;
    for (const char c : text) {
        if (c != ' ' || one.empty() || one.back() != ' ') {
            one += c;
        }
    }
    return one;
}

// Expects a text-format result. An SQL NULL arrives as an empty string and reads as 0.
int64_t PgInt(const PGresult* result, int row, int column) {
    return std::strtoll(PQgetvalue(result, row, column), nullptr, 10);
}

PGconn* PgConnection::Open(const std::string& uri, int timeoutMs) {
    // libpq counts whole seconds, at least 2; 0 would mean waiting for ever.
    const std::string connectTimeout = std::to_string(std::max(1, (timeoutMs + 999) / 1000));
    // This one is in milliseconds: a time-out of 1500 gives connect_timeout 2 and tcp_user_timeout
    // 1500, and 200 gives 1 and 1000.
    const std::string tcpTimeout = std::to_string(std::max(1000, timeoutMs));
    // Before dbname: the URI's own settings, expanded from it, win.
    const char* keys[] = {"connect_timeout", "tcp_user_timeout", "application_name", "dbname", nullptr};
    const char* values[] = {connectTimeout.c_str(), tcpTimeout.c_str(), "qdprop", uri.c_str(), nullptr};
    PGconn* conn = PQconnectdbParams(keys, values, 1);
    if (conn == nullptr) {
        throw PgError(PgError::Kind::Unreachable, "out of memory");
    }
    if (PQstatus(conn) != CONNECTION_OK) {
        // The message is copied because libpq's own text belongs to conn and goes with PQfinish.
        // No PgConnection owns conn yet, so it must be closed here before the throw.
        const std::string message = PgOneLine(PQerrorMessage(conn));
        // A server that answered says so with a FATAL report (login, database, access rules);
        // libpq's own "no password supplied" is a refused login too.
        const bool answered = message.find("FATAL:") != std::string::npos ||
                              message.find("no password supplied") != std::string::npos;
        PQfinish(conn);
        throw PgError(answered ? PgError::Kind::Refused : PgError::Kind::Unreachable, message);
    }
    return conn;
}

std::unique_ptr<PgConnection> PgConnection::Connect(const std::string& uri, int timeoutMs) {
    // The connection is owned before Configure runs, so a failing SET closes it through the
    // destructor.
    std::unique_ptr<PgConnection> connection(new PgConnection(Open(uri, timeoutMs), uri, timeoutMs));
    connection->Configure();
    return connection;
}

std::unique_ptr<PgConnection> PgConnection::Reuse(const std::string& uri, int timeoutMs) {
    const std::lock_guard<std::mutex> lock(g_keptMutex);
    // The process id must match because a forked child inherits the socket, and two processes
    // talking on it would mix their messages. URI and time-out were fixed at opening, so they must
    // match too.
    if (g_kept && g_kept->m_pid == getpid() && g_kept->m_uri == uri && g_kept->m_timeoutMs == timeoutMs) {
        // Moving it out empties g_kept, so no two callers hold the same connection.
        return std::move(g_kept);
    }
    return nullptr;
}

void PgConnection::Keep(std::unique_ptr<PgConnection> connection) {
    // A connection that is broken or still inside a transaction is not stored; it closes when the
    // parameter goes out of scope, which also ends its locks.
    if (!connection || connection->IsBroken() || PQtransactionStatus(connection->m_conn) != PQTRANS_IDLE) {
        return;
    }
    const std::lock_guard<std::mutex> lock(g_keptMutex);
    g_kept = std::move(connection);
}

PgConnection::PgConnection(PGconn* conn, std::string uri, int timeoutMs)
    : m_conn(conn), m_uri(std::move(uri)), m_timeoutMs(timeoutMs), m_pid(getpid()) {}

PgConnection::~PgConnection() {
    Drop();
}

void PgConnection::Configure() {
    // A lock another run holds is waited for up to the time-out, then the statement fails;
    // 0 would mean no limit to the server, so the shortest wait stands for "do not wait".
    const std::string ms = std::to_string(std::max(1, m_timeoutMs));
    Exec("SET lock_timeout = " + ms);
}

bool PgConnection::IsBroken() const {
    return m_broken || PQstatus(m_conn) != CONNECTION_OK;
}

void PgConnection::Reconnect() {
    // If Open throws after this, the object stays broken with a null m_conn, and Send reports it
    // as lost.
    Drop();
    m_conn = Open(m_uri, m_timeoutMs);
    // Must come before Configure, whose Exec would be refused by Send while m_broken is set. The
    // lock time-out belongs to the session, so the new one needs it again.
    m_broken = false;
    Configure();
}

void PgConnection::Drop() {
    // PQfinish tells the server to end the session. In a forked child that would end the parent's,
    // so the child only forgets the pointer.
    if (m_conn != nullptr && m_pid == getpid()) {
        PQfinish(m_conn);
    }
    m_conn = nullptr;
    m_broken = true;
}

std::string PgConnection::User() const {
    const char* user = PQuser(m_conn);
    return user != nullptr ? user : "";
}

// The result stays the caller's; null means the failure was libpq's own, and the text then comes
// from the connection. The kind tells the caller whether the session is gone or just this
// statement failed.
void PgConnection::Throw(const PGresult* result) {
    const std::string state = StateOf(result);
    const char* text = result != nullptr ? PQresultErrorMessage(result) : PQerrorMessage(m_conn);
    const std::string message = PgOneLine(text != nullptr && *text != 0 ? text : PQerrorMessage(m_conn));
    if (PQstatus(m_conn) != CONNECTION_OK || IsLostState(state)) {
        m_broken = true;
        throw PgError(PgError::Kind::Lost, message, state);
    }
    throw PgError(PgError::Kind::Statement, message, state);
}

void PgConnection::Send(const std::string& sql, const std::vector<PgParam>& params) {
    if (m_broken || m_conn == nullptr) {
        throw PgError(PgError::Kind::Lost, "the connection was lost before");
    }
    int sent = 0;
    // Without parameters the simple protocol is used, which accepts several statements in one
    // string; PQsendQueryParams takes only one.
    if (params.empty()) {
        sent = PQsendQuery(m_conn, sql.c_str());
    } else {
        std::vector<const char*> values;
        for (const PgParam& param : params) {
            // An unset parameter becomes a null pointer, which libpq sends as SQL NULL. The other
            // pointers borrow from params, which outlives the send.
            values.push_back(param ? param->c_str() : nullptr);
        }
        // Null types let the server infer them, and the final 0 asks for text results, which PgInt
        // relies on.
        sent = PQsendQueryParams(m_conn, sql.c_str(), static_cast<int>(values.size()), nullptr,
                                 values.data(), nullptr, nullptr, 0);
    }
    if (sent == 0) {
        Throw(nullptr);
    }
}

PgResult PgConnection::Collect() {
    using Clock = std::chrono::steady_clock;
    // One second more than the lock time-out, so the server's own lock failure normally arrives
    // first as a Statement error: with 5000 ms the wait ends at 6000. The deadline covers the
    // whole loop, not each poll.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(m_timeoutMs + 1000);
    while (PQisBusy(m_conn) != 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd socket{PQsocket(m_conn), POLLIN, 0};
        const int ready = left.count() > 0 ? poll(&socket, 1, static_cast<int>(left.count())) : 0;
        if (ready == 0) {
            // The session may still hold locks on the server: it ends with the connection
            // now, and the server rolls back what it had begun.
            if (PGcancel* cancel = PQgetCancel(m_conn)) {
                char ignored[256];
                PQcancel(cancel, ignored, sizeof ignored);
                PQfreeCancel(cancel);
            }
            Drop();
            throw PgError(PgError::Kind::TimedOut,
                          "no answer within " + std::to_string(m_timeoutMs + 1000) + " ms");
        }
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready < 0 || PQconsumeInput(m_conn) == 0) {
            Throw(nullptr);
        }
    }
    PgResult last;
    PgResult failed;
    // libpq takes no new command until PQgetResult has returned null, so the loop reads on after a
    // failure. The first failure is kept, and of the good results the last.
    while (PGresult* result = PQgetResult(m_conn)) {
        const ExecStatusType status = PQresultStatus(result);
        if (status == PGRES_FATAL_ERROR || status == PGRES_BAD_RESPONSE || status == PGRES_NONFATAL_ERROR) {
            if (!failed) {
                failed.reset(result);
                continue;
            }
        } else {
            last.reset(result);
            continue;
        }
        // Reached only by a second or later failure; the other results are owned by failed or last
        // by now.
        PQclear(result);
    }
    if (failed || !last) {
        Throw(failed.get());
    }
    return last;
}

PgResult PgConnection::Exec(const std::string& sql, const std::vector<PgParam>& params) {
    Send(sql, params);
    return Collect();
}

void PgConnection::ForEachRow(const std::string& sql, const std::vector<PgParam>& params,
                              const std::function<void(const PGresult*)>& row) {
    Send(sql, params);
    // Works only between sending and the first PQgetResult; it makes rows arrive one at a time
    // instead of as one whole result in memory.
    PQsetSingleRowMode(m_conn);
    PgResult failed;
    bool visiting = true;
    while (PGresult* raw = PQgetResult(m_conn)) {
        // Frees each row after its visit, so the callback must copy what it wants to keep.
        PgResult result(raw);
        const ExecStatusType status = PQresultStatus(raw);
        if (status == PGRES_SINGLE_TUPLE && visiting && !failed) {
            try {
                row(raw);
            } catch (...) {
                // The rest of the answer must still be read before the connection is of use;
                // a connection given up here is made anew by the next transaction.
                m_broken = true;
                throw;
            }
        } else if (status == PGRES_FATAL_ERROR || status == PGRES_BAD_RESPONSE) {
            // Rows before the failure have been visited already, so a caller can see part of an
            // answer and then get the exception. The loop still drains the rest.
            failed = std::move(result);
            visiting = false;
        }
    }
    if (failed || PQstatus(m_conn) != CONNECTION_OK) {
        Throw(failed.get());
    }
}
