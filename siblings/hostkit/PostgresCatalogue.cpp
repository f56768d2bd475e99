/*
 * Keeps records and their named fields in three PostgreSQL tables and turns every PgError it
 * catches into a CatalogueError whose text tells a person what to do. Opening checks the URI,
 * takes a kept or new connection and prepares the schema before an object exists. After that all
 * methods share that one connection: reads run as single statements, while changes run inside a
 * Transaction that rolls back unless Commit was called. Rows are found by path together with
 * owner, and Move and Adopt share one routine that ties the row changes to a step outside the
 * database.
 */
#include "PostgresCatalogue.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

#include "CatalogueKey.h"
#include "CatalogueSchema.h"
#include "PgConnection.h"
#include "ServerCatalogue.h"
#include "platform/win32/DriveNamespace.h"

namespace {

// RecordFrom and AddField read these columns by position, 0 to 7, so a change of order here must
// be made there too. The LEFT JOIN gives one row per field, with the record's columns repeated,
// and a record without fields still comes back as one row whose last three columns are NULL.
constexpr const char* kRecordColumns =
    "SELECT r.id, r.kind, r.path, r.memo_file, r.changed_at, f.name, f.value, f.revision "
    "FROM qdprop_records AS r LEFT JOIN qdprop_fields AS f ON f.record_id = r.id ";

// The server's SQLSTATE codes this program tells apart.
constexpr const char* kLockNotAvailable = "55P03";
constexpr const char* kInsufficientPrivilege = "42501";
constexpr const char* kSerializationFailure = "40001";
constexpr const char* kDeadlockDetected = "40P01";

// Serialises the runs that make or migrate the schema at once; any number of this program's own.
constexpr const char* kMigrationLock = "SELECT pg_advisory_xact_lock(7310468172)";

constexpr const char* kPasswordMessage =
    "[Host] Catalogue of host.ini carries a password, which must not stand there: remove it from "
    "the URI and put it in ~/.pgpass (or the file PGPASSFILE names), or in a service file "
    "(~/.pg_service.conf or PGSERVICEFILE) that the URI names with service=NAME; peer and "
    "certificate logins need none";

// Milliseconds since the epoch as text, since statement parameters are sent as text.
std::string NowMs() {
    return std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::system_clock::now().time_since_epoch())
                              .count());
}

// The call is given one byte less than the zeroed buffer holds, so the name ends in a zero even
// when it is cut short.
std::string HostName() {
    char name[256] = {};
    return gethostname(name, sizeof name - 1) == 0 ? name : "localhost";
}

}  // namespace

// Parses the URI without connecting. libpq hands over memory on both paths, the error text or the
// option array, and each is freed before anything is thrown.
void PostgresCatalogue::CheckUri(const std::string& uri) {
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(uri.c_str(), &error);
    if (options == nullptr) {
        const std::string detail = PgOneLine(error);
        PQfreemem(error);
        // libpq's text may repeat a part of the URI: shown only where no part can be a secret.
        const bool mayHoldSecret = uri.find('@') != std::string::npos ||
                                   uri.find("password") != std::string::npos;
        throw CatalogueError("[Host] Catalogue of host.ini is not a connection URI that libpq reads" +
                             (mayHoldSecret || detail.empty() ? std::string() : " (" + detail + ")") +
                             ": write it as postgresql://HOST[:PORT]/DATABASE?SETTINGS");
    }
    // The finding is noted and thrown after the loop, because a throw inside it would skip
    // PQconninfoFree.
    bool secret = false;
    for (const PQconninfoOption* option = options; option->keyword != nullptr; ++option) {
        const std::string keyword = option->keyword;
        // The array lists the settings libpq knows, not just those the URI gives; one that was not
        // given has a null val. An empty password is let through as well.
        if ((keyword == "password" || keyword == "sslpassword") && option->val != nullptr &&
            *option->val != 0) {
            secret = true;
        }
    }
    PQconninfoFree(options);
    if (secret) {
        throw CatalogueError(kPasswordMessage);
    }
}

namespace {

std::string PrivilegeAdvice(const std::string& uri, const std::string& user, const std::string& detail) {
    return "the database user " + user + " lacks privileges on the catalogue " + uri + " (" + detail +
           "): ask the database's owner to GRANT SELECT, INSERT, UPDATE, DELETE ON qdprop_schema, "
           "qdprop_records, qdprop_fields TO " + user +
           " (and, for a new catalogue, CREATE on the database's schema)";
}

// Picks the advice by the kind of failure first. Only Kind::Statement leaves the switch by break,
// and then the SQLSTATE decides; a state not listed below gets the general sentence at the end
// with the server's own text.
std::string Describe(const std::string& uri, const std::string& user, const PgError& e, int timeoutMs) {
    const std::string detail = e.what();
    switch (e.GetKind()) {
        case PgError::Kind::Unreachable:
            return "cannot reach the catalogue server " + uri + " (" + detail +
                   "): check that the server runs and that [Host] Catalogue in host.ini names its "
                   "host and port, then try again";
        case PgError::Kind::Refused:
            // A missing database arrives as a refusal like a bad login does, so the two are told
            // apart by the wording of the message; any other wording gets the login advice.
            if (detail.find("database \"") != std::string::npos &&
                detail.find("does not exist") != std::string::npos) {
                return "the catalogue server " + uri + " has no such database (" + detail +
                       "): ask its administrator to create it, or name another in [Host] Catalogue "
                       "of host.ini";
            }
            return "the catalogue server " + uri + " refused the login (" + detail +
                   "): check the user that [Host] Catalogue of host.ini names, put its password in "
                   "~/.pgpass (or the file PGPASSFILE names) or a service file, or ask the server's "
                   "administrator for access";
        case PgError::Kind::Lost:
            return "the connection to the catalogue server " + uri + " was lost (" + detail +
                   "): check that the server runs, then try again";
        case PgError::Kind::TimedOut:
            return "the catalogue server " + uri + " did not answer within " +
                   std::to_string(timeoutMs) +
                   " ms ([Host] CatalogueBusyTimeout): check the server and the network, then try again";
        case PgError::Kind::Statement:
            break;
    }
    const std::string& state = e.SqlState();
    // The lock time-out on the server is set to the same time as the client's, which is why
    // timeoutMs can be named as the time waited.
    if (state == kLockNotAvailable) {
        return "the catalogue " + uri + " is locked by another run (waited " + std::to_string(timeoutMs) +
               " ms): let that run finish, then try again";
    }
    if (state == kInsufficientPrivilege) {
        return PrivilegeAdvice(uri, user, detail);
    }
    if (state == kSerializationFailure || state == kDeadlockDetected) {
        return "the catalogue " + uri + " was changed by another run at the same moment (" + detail +
               "): try again";
    }
    return "cannot use the catalogue " + uri + ": " + detail;
}

// The rows of one record (kRecordColumns) into a record, from `row` on.
void AddField(CatalogueRecord* record, const PGresult* rows, int row) {
    // Column 5 is NULL in the single row of a record that has no fields; without this test such a
    // record would gain a field with an empty name.
    if (PQgetisnull(rows, row, 5) == 0) {
        record->fields[PQgetvalue(rows, row, 5)] = {PQgetvalue(rows, row, 6), PgInt(rows, row, 7)};
    }
}

// Fills the record from its first row, that row's field included. The caller then passes just the
// following rows of the same id to AddField.
CatalogueRecord RecordFrom(const PGresult* rows, int row) {
    CatalogueRecord record;
    record.id = PgInt(rows, row, 0);
    record.kind = RecordKindNamed(PQgetvalue(rows, row, 1));
    record.key = PQgetvalue(rows, row, 2);
    record.memoFile = PQgetisnull(rows, row, 3) != 0 ? std::string() : PQgetvalue(rows, row, 3);
    record.changedAt = PgInt(rows, row, 4);
    AddField(&record, rows, row);
    return record;
}

// to_regclass gives NULL for an unknown table instead of an error, so asking is harmless inside a
// transaction too. A boolean comes back in text form as "t" or "f".
bool Exists(PgConnection& connection, const char* table) {
    const PgResult result = connection.Exec("SELECT to_regclass($1) IS NOT NULL", {std::string(table)});
    return std::string(PQgetvalue(result.get(), 0, 0)) == "t";
}

// Gives 0 both when the version table is absent and when it has no rows, since max over no rows is
// NULL. Prepare uses the number as the index of the first step to run, so 0 means all of them.
int VersionOf(PgConnection& connection) {
    if (!Exists(connection, "qdprop_schema")) {
        return 0;
    }
    const PgResult result = connection.Exec("SELECT max(version) FROM qdprop_schema");
    return PQgetisnull(result.get(), 0, 0) != 0 ? 0 : static_cast<int>(PgInt(result.get(), 0, 0));
}

// The privileges a run lacks on the catalogue's tables, as "PRIVILEGE ON TABLE, ..."; empty
// when it has all it needs. Asked before anything is read, so that a run refused later (after
// a person's edits) is not the first to find out.
std::string MissingPrivileges(PgConnection& connection, bool write) {
    // Builds the list on the server: the VALUES rows name each table and privilege needed, and the
    // WHERE keeps those the user does not have. With $1 false the three SELECT rows alone are
    // looked at; with true all nine are. string_agg over no rows is NULL, which becomes the empty
    // string.
    const PgResult result = connection.Exec(
        "SELECT string_agg(p || ' ON ' || t, ', ' ORDER BY t, p) FROM (VALUES "
        "('qdprop_schema', 'SELECT'), ('qdprop_records', 'SELECT'), ('qdprop_fields', 'SELECT'), "
        "('qdprop_records', 'INSERT'), ('qdprop_records', 'UPDATE'), ('qdprop_records', 'DELETE'), "
        "('qdprop_fields', 'INSERT'), ('qdprop_fields', 'UPDATE'), ('qdprop_fields', 'DELETE')) "
        "AS w(t, p) WHERE (p = 'SELECT' OR $1) AND NOT has_table_privilege(t, p)",
        {std::string(write ? "true" : "false")});
    return PQgetisnull(result.get(), 0, 0) != 0 ? std::string() : PQgetvalue(result.get(), 0, 0);
}

}  // namespace

// A transaction on the catalogue's connection: begun on a connection that works (made anew
// when it broke since the last statement, or breaks at the BEGIN: nothing was sent then), rolled
// back unless committed.
class PostgresCatalogue::Transaction {
public:
    explicit Transaction(PgConnection& connection) : m_connection(connection) {
        if (m_connection.IsBroken()) {
            m_connection.Reconnect();
        }
        try {
            m_connection.Exec("BEGIN");
        } catch (const PgError& e) {
            // Only a lost connection is worth a second try here. A time-out or a refused statement
            // goes to the caller, and so does a failure of the second BEGIN.
            if (e.GetKind() != PgError::Kind::Lost) {
                throw;
            }
            m_connection.Reconnect();
            m_connection.Exec("BEGIN");
        }
    }
    ~Transaction() {
        // Runs on early returns and while exceptions unwind, so a failing ROLLBACK must not throw
        // out of here: a second exception during unwinding would end the program. A broken
        // connection is skipped, since nothing can be sent on it.
        if (!m_done && !m_connection.IsBroken()) {
            try {
                m_connection.Exec("ROLLBACK");
            } catch (const PgError&) {
                // The connection broke: the server rolls back what it had begun.
            }
        }
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void Commit() {
        // Set before the COMMIT is sent, so that the destructor sends no ROLLBACK after a commit
        // that failed.
        m_done = true;
        try {
            m_connection.Exec("COMMIT");
        } catch (const PgError& e) {
            // A refusal by the server is a definite answer, so it passes unchanged. The other
            // kinds leave the result unknown; they are thrown again with the same kind and a
            // longer text, so callers that test the kind still work.
            if (e.GetKind() == PgError::Kind::Statement) {
                throw;
            }
            // Lost at the commit itself: the server may have committed, or not.
            throw PgError(e.GetKind(),
                          std::string(e.what()) + "; lost at the commit, so the server may have "
                                                  "kept this change: qdprop catalogue show tells",
                          e.SqlState());
        }
    }

private:
    PgConnection& m_connection;
    bool m_done = false;
};

PostgresCatalogue::PostgresCatalogue(std::string uri, std::unique_ptr<PgConnection> connection,
                                     std::string owner)
    : m_uri(std::move(uri)), m_connection(std::move(connection)), m_owner(std::move(owner)) {}

// Hands the connection over for the next Open to the same URI; Keep decides whether it is fit to
// be kept.
PostgresCatalogue::~PostgresCatalogue() {
    PgConnection::Keep(std::move(m_connection));
}

// Must be called while m_connection is set, as it asks it for the user and the time-out. It never
// returns, which is why Find and Forget can end in a catch block without a return value.
void PostgresCatalogue::Fail(const PgError& e) const {
    throw CatalogueError(Describe(m_uri, m_connection->User(), e, m_connection->TimeoutMs()));
}

// The result is part of a row's identity: the same path under two owners is two records, so each
// lookup by path has to compare the owner as well.
std::string PostgresCatalogue::OwnerOf(const std::string& key) const {
    return IsLocalCatalogueKey(key) ? m_owner : std::string();
}

// Returns null when there is no catalogue to open under these options, and throws when there is
// one that cannot be used. The owner is fixed here as user@machine, so the same person on another
// machine has separate local records.
std::unique_ptr<Catalogue> PostgresCatalogue::Open(const std::string& uri, const CatalogueOptions& options) {
    CheckUri(uri);
    std::unique_ptr<PgConnection> connection = PgConnection::Reuse(uri, options.busyTimeoutMs);
    bool reused = connection != nullptr;
    bool made = false;
    try {
        if (!connection) {
            connection = PgConnection::Connect(uri, options.busyTimeoutMs);
        }
        // Runs at most twice. The second pass happens only for a reused connection that was lost,
        // and reused is cleared first so that another loss is thrown. Prepare then starts from the
        // beginning and reads the version again, so steps already committed are not repeated.
        for (;;) {
            try {
                made = Prepare(*connection, uri, options);
                break;
            } catch (const PgError& e) {
                if (!reused || e.GetKind() != PgError::Kind::Lost) {
                    throw;
                }
                reused = false;  // it broke while it was kept: once more on a new one
                connection->Reconnect();
            }
        }
    } catch (const PgError& e) {
        // The connection is still null when Connect itself threw, hence the empty user name.
        throw CatalogueError(Describe(uri, connection ? connection->User() : "", e, options.busyTimeoutMs));
    }
    if (!made) {
        PgConnection::Keep(std::move(connection));
        return nullptr;
    }
    const std::string owner = connection->User() + "@" + HostName();
    return std::unique_ptr<Catalogue>(new PostgresCatalogue(uri, std::move(connection), owner));
}

// The checks go from cheap to binding: whose tables these are, privileges, version, and at last
// the migration. With a schema of version 2 and a program at 3, a run that may write migrates and
// gets true, a run that only reads gets false, and a program at 1 throws. A missing catalogue is
// made only when both create and write are set.
bool PostgresCatalogue::Prepare(PgConnection& db, const std::string& uri, const CatalogueOptions& options) {
    const bool made = Exists(db, "qdprop_schema");
    if (!made && Exists(db, "qdprop_records")) {
        throw CatalogueError("the catalogue " + uri +
                             " holds tables named qdprop_records of some other program: name "
                             "another database with [Host] Catalogue in host.ini");
    }
    if (!made && (!options.create || !options.write)) {
        return false;
    }
    if (made) {
        if (const std::string missing = MissingPrivileges(db, options.write); !missing.empty()) {
            throw CatalogueError(PrivilegeAdvice(uri, db.User(), "no " + missing));
        }
    }
    const int version = made ? VersionOf(db) : 0;
    if (version > CatalogueSchemaVersion()) {
        throw CatalogueError("the catalogue " + uri + " has schema version " + std::to_string(version) +
                             ", newer than this program's " + std::to_string(CatalogueSchemaVersion()) +
                             ": use a newer qdprop, or name another catalogue with [Host] "
                             "Catalogue in host.ini");
    }
    if (version == CatalogueSchemaVersion()) {
        return true;
    }
    if (!options.write) {
        return false;
    }
    // The advisory lock belongs to the transaction, so commit or rollback releases it. It must be
    // taken before the version is read again below; otherwise two runs could both see the old
    // version and apply the same step. All steps and the version number commit together, so a
    // failure halfway leaves the old schema.
    Transaction migration(db);
    db.Exec(kMigrationLock);
    const std::vector<const char*>& steps = CatalogueServerSchemaSteps();
    // Another run may have done it since the version was read.
    for (size_t i = static_cast<size_t>(VersionOf(db)); i < steps.size(); ++i) {
        db.Exec(steps[i]);
    }
    // The version is the number of steps. Starting from version 1 with three steps, steps[1] and
    // steps[2] run and 3 is written.
    db.Exec("UPDATE qdprop_schema SET version = " + std::to_string(steps.size()));
    migration.Commit();
    return true;
}

std::optional<CatalogueRecord> PostgresCatalogue::Load(const char* where, const std::string& key) const {
    // Reads do not go through Transaction, so they have to mend a broken connection themselves.
    if (m_connection->IsBroken()) {
        m_connection->Reconnect();
    }
    // One statement: the record and its fields as of one moment.
    const PgResult rows = m_connection->Exec(std::string(kRecordColumns) + where + " ORDER BY r.id",
                                             {key, OwnerOf(key)});
    const int count = PQntuples(rows.get());
    if (count == 0) {
        return std::nullopt;
    }
    CatalogueRecord record = RecordFrom(rows.get(), 0);
    for (int row = 1; row < count; ++row) {
        // Ordering by id puts the rows of one record together. Ids 7, 7, 9 mean that two records
        // match: the 9 ends the search with nothing, while 7, 7 gives one record with two fields.
        if (PgInt(rows.get(), row, 0) != PgInt(rows.get(), 0, 0)) {
            return std::nullopt;  // two records match without regard to case: neither is meant
        }
        AddField(&record, rows.get(), row);
    }
    return record;
}

// The exact spelling is tried first, so a key that is stored as given is found even when another
// differs from it in case alone. The looser lookup follows only if MayFindInOtherCase allows it,
// and it can come back empty because of two matches.
std::optional<CatalogueRecord> PostgresCatalogue::Find(const std::string& key) const {
    try {
        if (auto record = Load("WHERE r.path = $1 AND r.owner = $2", key)) {
            return record;
        }
        if (!MayFindInOtherCase(key)) {
            return std::nullopt;
        }
        return Load("WHERE r.path_nocase = $1 AND r.owner = $2", CatalogueKeyNoCase(key));
    } catch (const PgError& e) {
        Fail(e);
    }
}

namespace {

// Whether the record `id` is still the one of `key` (locking its row until the commit); when
// not, what became of it.
RecordChange WhatBecameOf(PgConnection& db, int64_t id, const std::string& key, const std::string& owner,
                          std::string* movedTo) {
    // The id is looked up before the key, because a moved record keeps its id while its path
    // changes. If id 12 now has another path, the answer is Moved with that path; if id 12 is gone
    // but the key has a row, it is Replaced; if neither is there, Forgotten.
    const PgResult byId = db.Exec("SELECT path FROM qdprop_records WHERE id = $1 FOR UPDATE", {std::to_string(id)});
    if (PQntuples(byId.get()) > 0) {
        const std::string path = PQgetvalue(byId.get(), 0, 0);
        if (path == key) {
            return RecordChange::None;
        }
        *movedTo = path;
        return RecordChange::Moved;
    }
    const PgResult byKey = db.Exec("SELECT 1 FROM qdprop_records WHERE path = $1 AND owner = $2", {key, owner});
    return PQntuples(byKey.get()) > 0 ? RecordChange::Replaced : RecordChange::Forgotten;
}

// Each change as a conflict with the value the key's record holds now (none without a record).
std::vector<FieldConflict> StayingValues(PgConnection& db, const std::string& key, const std::string& owner,
                                         const std::vector<FieldChange>& changes) {
    std::vector<FieldConflict> conflicts;
    for (const FieldChange& change : changes) {
        const PgResult value = db.Exec(
            "SELECT f.value FROM qdprop_records AS r JOIN qdprop_fields AS f ON f.record_id = r.id "
            "WHERE r.path = $1 AND r.owner = $2 AND f.name = $3",
            {key, owner, change.name});
        // The middle value stays nullopt when the record or the field is absent, which is not the
        // same as a stored empty string.
        FieldConflict conflict{change.name, std::nullopt, change.value};
        if (PQntuples(value.get()) > 0) {
            conflict.stored = PQgetvalue(value.get(), 0, 0);
        }
        conflicts.push_back(conflict);
    }
    return conflicts;
}

}  // namespace

// Works in a fixed order within one transaction: check that the loaded record is still the one
// meant, make sure a row exists, lock it, read its fields, merge, and write. With no changes and
// no memo file it returns before touching the server. Without a loadedId the first check is
// skipped and the key alone decides.
StoreOutcome PostgresCatalogue::Store(const std::string& key, RecordKind kind,
                                      const std::vector<FieldChange>& changes, const std::string& memoFile,
                                      std::optional<int64_t> loadedId) {
    StoreOutcome outcome;
    if (changes.empty() && memoFile.empty()) {
        return outcome;
    }
    try {
        PgConnection& db = *m_connection;
        Transaction transaction(db);
        const std::string now = NowMs();
        const std::string owner = OwnerOf(key);
        if (loadedId) {
            outcome.record = WhatBecameOf(db, *loadedId, key, owner, &outcome.movedTo);
            if (outcome.record != RecordChange::None) {
                outcome.conflicts = StayingValues(db, key, owner, changes);
                return outcome;  // the transaction rolls back: nothing was written
            }
        }
        // Creates the row on the first store of a key and does nothing on later ones. A skipped
        // insert would return no id, so the id is read by the SELECT that follows, which also
        // takes the lock.
        db.Exec("INSERT INTO qdprop_records(owner, kind, path, path_nocase, changed_at) "
                "VALUES ($1, $2, $3, $4, $5) ON CONFLICT (path, owner) DO NOTHING",
                {owner, std::string(RecordKindName(kind)), key, CatalogueKeyNoCase(key), now});
        // The record's row lock orders the stores of one record: each reads the fields as the
        // one before it left them.
        const PgResult idOf =
            db.Exec("SELECT id FROM qdprop_records WHERE path = $1 AND owner = $2 FOR UPDATE", {key, owner});
        const std::string id = PQgetvalue(idOf.get(), 0, 0);
        // Must come after the row lock: read earlier, the values could be those from before
        // another store that was still under way, and the merge would compare against old
        // revisions.
        const PgResult current =
            db.Exec("SELECT name, value, revision FROM qdprop_fields WHERE record_id = $1", {id});
        std::map<std::string, StoredField> stored;
        for (int row = 0; row < PQntuples(current.get()); ++row) {
            stored[PQgetvalue(current.get(), row, 0)] = {PQgetvalue(current.get(), row, 1),
                                                         PgInt(current.get(), row, 2)};
        }
        // The merge gets two callbacks, one that looks up a field in the map read above and one
        // that writes a field, and it reports through outcome.
        MergeChanges(
            changes,
            [&](const std::string& name) {
                const auto it = stored.find(name);
                return it != stored.end() ? std::optional<StoredField>(it->second) : std::nullopt;
            },
            [&](const FieldChange& change) {
                // A new field starts at revision 1, and an overwritten one goes from, say, 4 to 5.
                // In the update, excluded is the row offered here and qdprop_fields the row
                // already stored.
                db.Exec("INSERT INTO qdprop_fields(record_id, name, value, revision, changed_at) "
                        "VALUES ($1, $2, $3, 1, $4) ON CONFLICT (record_id, name) DO UPDATE SET "
                        "value = excluded.value, revision = qdprop_fields.revision + 1, "
                        "changed_at = excluded.changed_at",
                        {id, change.name, change.value, now});
            },
            outcome);
        // The IS NULL test keeps a memo file that is already recorded; changing it is left to
        // Move.
        if (!memoFile.empty()) {
            db.Exec("UPDATE qdprop_records SET memo_file = $1 WHERE id = $2 AND memo_file IS NULL",
                    {memoFile, id});
        }
        // The record's time moves on only if a field was stored. A row inserted above already
        // carries the same time.
        if (!outcome.stored.empty()) {
            db.Exec("UPDATE qdprop_records SET changed_at = $1 WHERE id = $2", {now, id});
        }
        transaction.Commit();
    } catch (const PgError& e) {
        Fail(e);
    }
    return outcome;
}

// Visits everyone's records and this person's own, leaving out other people's local ones. The
// visitor is called while the query is still delivering rows, and libpq runs one command at a time
// on a connection, so it must not call back into this catalogue.
void PostgresCatalogue::ForEach(const std::function<void(const CatalogueRecord&)>& visit) const {
    try {
        if (m_connection->IsBroken()) {
            m_connection->Reconnect();
        }
        std::optional<CatalogueRecord> record;
        std::string recordId;
        m_connection->ForEachRow(
            std::string(kRecordColumns) + "WHERE r.owner IN ('', $1) ORDER BY r.path, r.owner, f.name",
            {m_owner}, [&](const PGresult* row) {
                const std::string id = PQgetvalue(row, 0, 0);
                // A record is complete only when a row with another id arrives, so it is visited
                // then. This relies on the ORDER BY, which keeps the rows of one path and owner
                // next to each other.
                if (record && id == recordId) {
                    AddField(&*record, row, 0);
                    return;
                }
                if (record) {
                    visit(*record);
                }
                record = RecordFrom(row, 0);
                recordId = id;
            });
        // No further row follows the last record, so it is visited here; with no rows at all,
        // nothing is.
        if (record) {
            visit(*record);
        }
    } catch (const PgError& e) {
        Fail(e);
    }
}

bool PostgresCatalogue::Forget(const std::string& key) {
    try {
        Transaction transaction(*m_connection);
        const PgResult result = m_connection->Exec(
            "DELETE FROM qdprop_records WHERE path = $1 AND owner = $2", {key, OwnerOf(key)});
        transaction.Commit();
        // The count of deleted rows comes as text, and "0" means the key had no record. The result
        // is held in client memory, so it can still be read after the commit.
        return std::string(PQcmdTuples(result.get())) != "0";
    } catch (const PgError& e) {
        Fail(e);
    }
}

// Expects to run inside the transaction of WriteUnderNewKey, so a taken key halfway undoes the
// rows already moved. The folder's own record is outside the range and is left to Move, and the
// count returned does not include it.
size_t PostgresCatalogue::MoveContents(const std::string& oldKey, const std::string& newKey,
                                       const std::string& now) {
    PgConnection& db = *m_connection;
    const std::string from = oldKey + "/";
    // "0" follows "/": the range holds exactly the keys under the folder, read through the index.
    const PgResult inside = db.Exec(
        "SELECT id, path FROM qdprop_records WHERE path >= $1 AND path < $2 AND owner = $3 FOR UPDATE",
        {from, oldKey + "0", OwnerOf(oldKey)});
    const int count = PQntuples(inside.get());
    for (int row = 0; row < count; ++row) {
        const std::string path = PQgetvalue(inside.get(), row, 1);
        // With oldKey /a/b and newKey /x, from is /a/b/ with 5 characters, so /a/b/c/d becomes
        // /x/c/d.
        const std::string moved = newKey + "/" + path.substr(from.size());
        const PgResult taken = db.Exec("SELECT 1 FROM qdprop_records WHERE path = $1 AND owner = $2",
                                       {moved, OwnerOf(moved)});
        if (PQntuples(taken.get()) > 0) {
            throw CatalogueError(CatalogueTakenMessage(m_uri, moved));
        }
        // The owner is worked out again from the new key, since a move between a local and a
        // server path changes whose record it is.
        db.Exec("UPDATE qdprop_records SET path = $1, path_nocase = $2, owner = $3, changed_at = $4 "
                "WHERE id = $5",
                {moved, CatalogueKeyNoCase(moved), OwnerOf(moved), now,
                 std::string(PQgetvalue(inside.get(), row, 0))});
    }
    return static_cast<size_t>(count);
}

// The order matters: the rows are written first, so a taken key or a refused statement stops
// everything before step acts outside the database, and the commit comes last. If step throws, the
// rows roll back but undo is not called, so step must leave nothing half done when it fails. If
// the commit throws, undo is called and the error goes on to the caller.
void PostgresCatalogue::WriteUnderNewKey(const std::string& newKey,
                                         const std::function<void(const std::string& now)>& write,
                                         const std::function<void()>& step,
                                         const std::function<void()>& undo) {
    try {
        PgConnection& db = *m_connection;
        Transaction transaction(db);
        const PgResult taken = db.Exec("SELECT 1 FROM qdprop_records WHERE path = $1 AND owner = $2",
                                       {newKey, OwnerOf(newKey)});
        if (PQntuples(taken.get()) > 0) {
            throw CatalogueError(CatalogueTakenMessage(m_uri, newKey));
        }
        write(NowMs());
        step();
        try {
            transaction.Commit();
        } catch (...) {
            undo();
            throw;
        }
    } catch (const PgError& e) {
        Fail(e);
    }
}

size_t PostgresCatalogue::Move(const std::string& oldKey, const std::string& newKey, RecordKind kind,
                               const std::string& memoFile, const std::function<void()>& step,
                               const std::function<void()>& undo) {
    size_t contents = 0;
    WriteUnderNewKey(
        newKey,
        [&](const std::string& now) {
            // A folder's contents go first, after the check on the two keys; the folder's own row
            // follows in the UPDATE below, under the same time stamp.
            if (kind == RecordKind::Folder) {
                CheckNotIntoItself(oldKey, newKey);
                contents = MoveContents(oldKey, newKey, now);
            }
            const PgResult moved = m_connection->Exec(
                "UPDATE qdprop_records SET path = $1, path_nocase = $2, owner = $3, memo_file = $4, "
                "changed_at = $5 WHERE path = $6 AND owner = $7",
                {newKey, CatalogueKeyNoCase(newKey), OwnerOf(newKey),
                 memoFile.empty() ? PgParam() : PgParam(memoFile), now, oldKey, OwnerOf(oldKey)});
            // No row under the old key means the record is gone. Throwing here also rolls back the
            // contents moved just before, and step has not run yet.
            if (std::string(PQcmdTuples(moved.get())) == "0") {
                throw CatalogueError(CatalogueGoneMessage(m_uri, oldKey));
            }
        },
        step, undo);
    return contents;
}

void PostgresCatalogue::Adopt(const std::string& key, const std::string& memoFile,
                              const std::function<void()>& step, const std::function<void()>& undo) {
    WriteUnderNewKey(
        key,
        [&](const std::string& now) {
            // A plain insert, unlike the one in Store: if another run adds the key after the check
            // for a taken one, the server refuses the duplicate and the adoption fails instead of
            // joining the other record. An empty memo file is stored as NULL, which lets a later
            // Store fill it in.
            m_connection->Exec(
                "INSERT INTO qdprop_records(path, path_nocase, owner, memo_file, changed_at, kind) "
                "VALUES ($1, $2, $3, $4, $5, $6)",
                {key, CatalogueKeyNoCase(key), OwnerOf(key), memoFile.empty() ? PgParam() : PgParam(memoFile),
                 now, std::string(RecordKindName(RecordKind::Document))});
        },
        step, undo);
}

// Ownership passes to the caller, who must delete the object; null means there was no catalogue to
// open.
Catalogue* HostkitOpenServerCatalogue(const std::string& uri, const CatalogueOptions& options) {
    return PostgresCatalogue::Open(uri, options).release();
}

void HostkitCheckServerUri(const std::string& uri) { PostgresCatalogue::CheckUri(uri); }
