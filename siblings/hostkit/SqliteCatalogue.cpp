#include "SqliteCatalogue.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <SQLiteCpp/SQLiteCpp.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include "CatalogueKey.h"
#include "CatalogueSchema.h"
#include "CatalogueStamp.h"
#include "platform/win32/DriveNamespace.h"

namespace {

constexpr const char* kRecordColumns = "SELECT id, kind, path, memo_file, changed_at FROM records ";

int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Write permission as the host judges it: the permission bits decide, so a file made
// read-only counts as such even for a user whom the system would let write.
bool IsWritable(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 &&
           access(path.c_str(), W_OK) == 0;
}

std::string FolderOf(const std::string& file) {
    const std::string folder = std::filesystem::path(file).parent_path().string();
    return folder.empty() ? "." : folder;
}

// The way out of a catalogue file that cannot be used; OrAnotherFile after a remedy that
// keeps the file.
constexpr const char* kAnotherFile = "name another file with [Host] Catalogue in host.ini";

std::string OrAnotherFile(const std::string& remedy) {
    return remedy + ", or " + kAnotherFile;
}

std::string ReadOnlyMessage(const std::string& file) {
    return "the catalogue " + file + " is read-only: " +
           OrAnotherFile("give it and its folder write permission");
}

// `systemErrno`: what the last failing system call of the database said (0: none known); a
// full disk shows as SQLITE_FULL, or as an I/O error whose system call said ENOSPC.
std::string Describe(const std::string& file, const std::exception& e, int busyTimeoutMs,
                     int systemErrno) {
    const auto* sqlite = dynamic_cast<const SQLite::Exception*>(&e);
    const int code = sqlite != nullptr ? sqlite->getErrorCode() : SQLITE_ERROR;
    if (code == SQLITE_FULL || systemErrno == ENOSPC || systemErrno == EDQUOT) {
        return "the catalogue " + file +
               " cannot be written: the disk is full; make room on it, then try again";
    }
    switch (code) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return "the catalogue " + file + " is locked by another run (waited " +
                   std::to_string(busyTimeoutMs) +
                   " ms): let that run finish, then try again";
        case SQLITE_READONLY:
        case SQLITE_PERM:
            return ReadOnlyMessage(file);
        case SQLITE_NOTADB:
            return "the catalogue " + file +
                   " is not a database: move it aside (a new catalogue is then made) or restore "
                   "it from a backup";
        case SQLITE_CORRUPT:
            return "the catalogue " + file + " is damaged (" + e.what() +
                   "): restore it from a backup, or move it aside to start a new catalogue";
        default:
            return "cannot use the catalogue " + file + ": " + e.what();
    }
}

CatalogueRecord RecordFrom(SQLite::Statement& row) {
    CatalogueRecord record;
    record.id = row.getColumn(0).getInt64();
    record.kind = RecordKindNamed(row.getColumn(1).getString());
    record.key = row.getColumn(2).getString();
    record.memoFile = row.getColumn(3).isNull() ? std::string() : row.getColumn(3).getString();
    record.changedAt = row.getColumn(4).getInt64();
    return record;
}

bool HasTables(SQLite::Database& db) {
    return db.execAndGet("SELECT count(*) FROM sqlite_schema").getInt() != 0;
}

std::string ForeignMessage(const std::string& file) {
    return "the catalogue " + file + " is a database of some other program: " + kAnotherFile;
}

// Makes or migrates the schema, one step that concurrent first runs wait for: another run may
// have done it since the version was read, so it is read again under the write lock.
void Migrate(SQLite::Database& db, const std::string& file) {
    db.exec("PRAGMA foreign_keys = OFF");  // a step may make a table anew; set before the transaction
    SQLite::Transaction transaction(db, SQLite::TransactionBehavior::IMMEDIATE);
    const int version = db.execAndGet("PRAGMA user_version").getInt();
    const std::vector<const char*>& steps = CatalogueSchemaSteps();
    if (version >= static_cast<int>(steps.size())) {
        return;
    }
    if (version < 0 || (version == 0 && HasTables(db))) {
        throw CatalogueError(ForeignMessage(file));
    }
    for (size_t i = static_cast<size_t>(version); i < steps.size(); ++i) {
        db.exec(steps[i]);
    }
    // A pragma takes no bound parameter; the number is this program's own.
    db.exec("PRAGMA user_version = " + std::to_string(steps.size()));
    transaction.commit();
}

// Whether the record `id` is still the one of `key`; when not, what became of it.
RecordChange WhatBecameOf(SQLite::Database& db, int64_t id, const std::string& key,
                          std::string* movedTo) {
    SQLite::Statement byId(db, "SELECT path FROM records WHERE id = ?");
    byId.bind(1, id);
    if (byId.executeStep()) {
        const std::string path = byId.getColumn(0).getString();
        if (path == key) {
            return RecordChange::None;
        }
        *movedTo = path;
        return RecordChange::Moved;
    }
    SQLite::Statement byKey(db, "SELECT 1 FROM records WHERE path = ?");
    byKey.bind(1, key);
    return byKey.executeStep() ? RecordChange::Replaced : RecordChange::Forgotten;
}

// Each change as a conflict with the value the key's record holds now (none without a record).
std::vector<FieldConflict> StayingValues(SQLite::Database& db, const std::string& key,
                                         const std::vector<FieldChange>& changes) {
    std::vector<FieldConflict> conflicts;
    SQLite::Statement value(db,
                            "SELECT f.value FROM records AS r JOIN fields AS f ON f.record_id = r.id "
                            "WHERE r.path = ? AND f.name = ?");
    for (const FieldChange& change : changes) {
        value.reset();
        value.bind(1, key);
        value.bind(2, change.name);
        FieldConflict conflict{change.name, std::nullopt, change.value};
        if (value.executeStep()) {
            conflict.stored = value.getColumn(0).getString();
        }
        conflicts.push_back(conflict);
    }
    return conflicts;
}

// The switch to the write-ahead log needs the file to itself for a moment. While another first
// run holds it, SQLite answers "busy" at once rather than wait (a wait could deadlock), so the
// switch is tried again until the busy time-out has passed.
void UseWriteAheadLog(SQLite::Database& db, int busyTimeoutMs) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(busyTimeoutMs);
    for (;;) {
        try {
            db.execAndGet("PRAGMA journal_mode = WAL");
            return;
        } catch (const SQLite::Exception& e) {
            const bool busy = e.getErrorCode() == SQLITE_BUSY || e.getErrorCode() == SQLITE_LOCKED;
            if (!busy || std::chrono::steady_clock::now() >= until) {
                throw;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Binds the first four parameters of a record's move or adoption: its new key (as written and
// without regard to case), its memo file (NULL while none is named) and the time.
void BindNewPlace(SQLite::Statement& statement, const std::string& key, const std::string& memoFile,
                  int64_t now) {
    statement.bind(1, key);
    statement.bind(2, CatalogueKeyNoCase(key));
    if (memoFile.empty()) {
        statement.bind(3);
    } else {
        statement.bind(3, memoFile);
    }
    statement.bind(4, now);
}

// Gives the records of what lies in a moved folder (their keys start with the folder's and a
// "/") keys under the folder's new one; the count moved.
size_t MoveContents(SQLite::Database& db, const std::string& file, const std::string& oldKey,
                    const std::string& newKey, int64_t now) {
    const std::string from = oldKey + "/";
    std::vector<std::pair<int64_t, std::string>> inside;
    // "0" follows "/": the range holds exactly the keys under the folder, read through the index.
    SQLite::Statement select(db, "SELECT id, path FROM records WHERE path >= ? AND path < ?");
    select.bind(1, from);
    select.bind(2, oldKey + "0");
    while (select.executeStep()) {
        inside.emplace_back(select.getColumn(0).getInt64(), select.getColumn(1).getString());
    }
    SQLite::Statement taken(db, "SELECT 1 FROM records WHERE path = ?");
    SQLite::Statement update(
        db, "UPDATE records SET path = ?, path_nocase = ?, changed_at = ? WHERE id = ?");
    for (const auto& [id, path] : inside) {
        const std::string moved = newKey + "/" + path.substr(from.size());
        taken.reset();
        taken.bind(1, moved);
        if (taken.executeStep()) {
            throw CatalogueError(CatalogueTakenMessage(file, moved));
        }
        update.reset();
        update.bind(1, moved);
        update.bind(2, CatalogueKeyNoCase(moved));
        update.bind(3, now);
        update.bind(4, id);
        update.exec();
    }
    return inside.size();
}

}  // namespace

SqliteCatalogue::SqliteCatalogue(std::string file, std::unique_ptr<SQLite::Database> db, int busyTimeoutMs)
    : m_file(std::move(file)), m_db(std::move(db)), m_busyTimeoutMs(busyTimeoutMs) {}

SqliteCatalogue::~SqliteCatalogue() {
    m_db.reset();
    if (m_stampOnClose) {
        StampCatalogue(m_file);
    }
}

void SqliteCatalogue::Fail(const std::exception& e) const {
    // A catalogue that failed is not known whole: the next run checks it, even where its files
    // still look as stamped (damage that no write of ours made). Waiting too long for a lock
    // says nothing about the file.
    m_stampOnClose = false;
    const auto* sqlite = dynamic_cast<const SQLite::Exception*>(&e);
    if (sqlite == nullptr || (sqlite->getErrorCode() != SQLITE_BUSY && sqlite->getErrorCode() != SQLITE_LOCKED)) {
        UnstampCatalogue(m_file);
    }
    throw CatalogueError(Describe(m_file, e, m_busyTimeoutMs, sqlite3_system_errno(m_db->getHandle())));
}

std::unique_ptr<Catalogue> SqliteCatalogue::Open(const std::string& file, const CatalogueOptions& options) {
    struct stat st {};
    if (stat(file.c_str(), &st) != 0) {
        if (errno == ELOOP) {
            throw CatalogueError("the catalogue " + file +
                                 " is a symbolic link that leads round in a loop: " + kAnotherFile);
        }
        if (errno != ENOENT) {
            throw CatalogueError("cannot use the catalogue " + file + ": " + std::strerror(errno));
        }
        if (!options.create || !options.write) {
            return nullptr;
        }
        struct stat folder {};
        if (stat(FolderOf(file).c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode)) {
            throw CatalogueError("the folder of the catalogue " + file + " does not exist: " +
                                 OrAnotherFile("make it"));
        }
        if (!IsWritable(FolderOf(file))) {
            throw CatalogueError(ReadOnlyMessage(file));
        }
    } else if (!S_ISREG(st.st_mode)) {
        throw CatalogueError("the catalogue " + file + " is not a regular file: " + kAnotherFile);
    } else if (options.write && (!IsWritable(file) || !IsWritable(FolderOf(file)))) {
        throw CatalogueError(ReadOnlyMessage(file));
    }
    // Before SQLite opens the file: opening it makes the write-ahead log that the stamp names.
    const bool stamped = IsCatalogueStamped(file);
    const int flags = options.write ? SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE : SQLite::OPEN_READONLY;
    std::unique_ptr<SqliteCatalogue> catalogue;
    try {
        catalogue.reset(new SqliteCatalogue(
            file, std::make_unique<SQLite::Database>(file, flags, options.busyTimeoutMs),
            options.busyTimeoutMs));
    } catch (const std::exception& e) {
        throw CatalogueError(Describe(file, e, options.busyTimeoutMs, 0));
    }
    SQLite::Database& db = *catalogue->m_db;
    try {
        if (options.write && sqlite3_db_readonly(db.getHandle(), "main") == 1) {
            throw CatalogueError(ReadOnlyMessage(file));
        }
        // The version and the tables as of one moment: a run that makes the catalogue meanwhile
        // commits both at once, so a half-made catalogue is never seen (and never taken for
        // another program's).
        SQLite::Transaction snapshot(db);
        const int version = db.execAndGet("PRAGMA user_version").getInt();
        if (version < 0 || (version == 0 && HasTables(db))) {
            throw CatalogueError(ForeignMessage(file));
        }
        if (version > CatalogueSchemaVersion()) {
            throw CatalogueError("the catalogue " + file + " has schema version " +
                                 std::to_string(version) + ", newer than this program's " +
                                 std::to_string(CatalogueSchemaVersion()) + ": " +
                                 OrAnotherFile("use a newer qdprop"));
        }
        if (options.verify && !stamped) {
            const std::string check = db.execAndGet("PRAGMA integrity_check").getString();
            if (check != "ok") {
                throw CatalogueError("the catalogue " + file + " fails its integrity check (" +
                                     check +
                                     "): restore it from a backup, or move it aside to start a new "
                                     "catalogue");
            }
        }
        snapshot.commit();
        if (!options.write) {
            return version == CatalogueSchemaVersion() ? std::move(catalogue) : nullptr;
        }
        Migrate(db, file);
        db.exec("PRAGMA foreign_keys = ON");
        catalogue->m_stampOnClose = options.verify;
        UseWriteAheadLog(db, options.busyTimeoutMs);
        db.exec("PRAGMA synchronous = FULL");
        // Records are read through the memory map: a lookup in a large catalogue then costs
        // no system call per page.
        db.exec("PRAGMA mmap_size = 1073741824");
    } catch (const CatalogueError&) {
        throw;
    } catch (const std::exception& e) {
        catalogue->Fail(e);
    }
    return catalogue;
}

std::optional<CatalogueRecord> SqliteCatalogue::Load(const std::string& sql, const std::string& key) const {
    SQLite::Statement query(*m_db, std::string(kRecordColumns) + sql);
    query.bind(1, key);
    if (!query.executeStep()) {
        return std::nullopt;
    }
    CatalogueRecord record = RecordFrom(query);
    if (query.executeStep()) {
        return std::nullopt;  // two records match without regard to case: neither is meant
    }
    SQLite::Statement fields(*m_db, "SELECT name, value, revision FROM fields WHERE record_id = ?");
    fields.bind(1, record.id);
    while (fields.executeStep()) {
        record.fields[fields.getColumn(0).getString()] = {fields.getColumn(1).getString(),
                                                          fields.getColumn(2).getInt64()};
    }
    return record;
}

std::optional<CatalogueRecord> SqliteCatalogue::Find(const std::string& key) const {
    try {
        SQLite::Transaction snapshot(*m_db);  // the record and its fields as of one moment
        if (auto record = Load("WHERE path = ?", key)) {
            return record;
        }
        if (!MayFindInOtherCase(key)) {
            return std::nullopt;
        }
        return Load("WHERE path_nocase = ? LIMIT 2", CatalogueKeyNoCase(key));
    } catch (const std::exception& e) {
        Fail(e);
    }
}

StoreOutcome SqliteCatalogue::Store(const std::string& key, RecordKind kind,
                                    const std::vector<FieldChange>& changes, const std::string& memoFile,
                                    std::optional<int64_t> loadedId) {
    StoreOutcome outcome;
    if (changes.empty() && memoFile.empty()) {
        return outcome;
    }
    try {
        SQLite::Transaction transaction(*m_db, SQLite::TransactionBehavior::IMMEDIATE);
        if (loadedId) {
            outcome.record = WhatBecameOf(*m_db, *loadedId, key, &outcome.movedTo);
            if (outcome.record != RecordChange::None) {
                outcome.conflicts = StayingValues(*m_db, key, changes);
                return outcome;  // the transaction rolls back: nothing was written
            }
        }
        const int64_t now = NowMs();
        SQLite::Statement insert(*m_db,
                                 "INSERT INTO records(kind, path, path_nocase, changed_at) "
                                 "VALUES (?, ?, ?, ?) ON CONFLICT(path) DO NOTHING");
        insert.bind(1, RecordKindName(kind));
        insert.bind(2, key);
        insert.bind(3, CatalogueKeyNoCase(key));
        insert.bind(4, now);
        insert.exec();
        SQLite::Statement idOf(*m_db, "SELECT id FROM records WHERE path = ?");
        idOf.bind(1, key);
        idOf.executeStep();
        const int64_t id = idOf.getColumn(0).getInt64();

        SQLite::Statement current(*m_db,
                                  "SELECT value, revision FROM fields WHERE record_id = ? AND name = ?");
        SQLite::Statement write(*m_db,
                                "INSERT INTO fields(record_id, name, value, revision, changed_at) "
                                "VALUES (?, ?, ?, 1, ?) ON CONFLICT(record_id, name) DO UPDATE SET "
                                "value = excluded.value, revision = fields.revision + 1, "
                                "changed_at = excluded.changed_at");
        MergeChanges(
            changes,
            [&](const std::string& name) {
                current.reset();
                current.bind(1, id);
                current.bind(2, name);
                std::optional<StoredField> stored;
                if (current.executeStep()) {
                    stored = StoredField{current.getColumn(0).getString(), current.getColumn(1).getInt64()};
                }
                return stored;
            },
            [&](const FieldChange& change) {
                write.reset();
                write.bind(1, id);
                write.bind(2, change.name);
                write.bind(3, change.value);
                write.bind(4, now);
                write.exec();
            },
            outcome);
        if (!memoFile.empty()) {
            SQLite::Statement memo(*m_db,
                                   "UPDATE records SET memo_file = ? WHERE id = ? AND memo_file IS NULL");
            memo.bind(1, memoFile);
            memo.bind(2, id);
            memo.exec();
        }
        if (!outcome.stored.empty()) {
            SQLite::Statement touch(*m_db, "UPDATE records SET changed_at = ? WHERE id = ?");
            touch.bind(1, now);
            touch.bind(2, id);
            touch.exec();
        }
        transaction.commit();
    } catch (const std::exception& e) {
        Fail(e);
    }
    return outcome;
}

void SqliteCatalogue::ForEach(const std::function<void(const CatalogueRecord&)>& visit) const {
    try {
        // A walk reads every page once: through the file rather than the memory map, so that
        // the pages read do not stay with the process.
        m_db->exec("PRAGMA mmap_size = 0");
        SQLite::Transaction snapshot(*m_db);
        // Records come in key order through the key's index, each with its fields through the
        // fields' primary key: no sort, nothing held but the record at hand.
        SQLite::Statement rows(*m_db,
                               "SELECT r.id, r.kind, r.path, r.memo_file, r.changed_at, f.name, "
                               "f.value, f.revision FROM records AS r INDEXED BY "
                               "sqlite_autoindex_records_1 LEFT JOIN fields AS f ON f.record_id = r.id "
                               "ORDER BY r.path, f.name");
        std::optional<CatalogueRecord> record;
        int64_t recordId = 0;
        while (rows.executeStep()) {
            const int64_t id = rows.getColumn(0).getInt64();
            if (!record || id != recordId) {
                if (record) {
                    visit(*record);
                }
                record = RecordFrom(rows);
                recordId = id;
            }
            if (!rows.getColumn(5).isNull()) {
                record->fields[rows.getColumn(5).getString()] = {rows.getColumn(6).getString(),
                                                                 rows.getColumn(7).getInt64()};
            }
        }
        if (record) {
            visit(*record);
        }
    } catch (const std::exception& e) {
        Fail(e);
    }
}

bool SqliteCatalogue::Forget(const std::string& key) {
    try {
        SQLite::Statement forget(*m_db, "DELETE FROM records WHERE path = ?");
        forget.bind(1, key);
        return forget.exec() > 0;
    } catch (const std::exception& e) {
        Fail(e);
    }
}

void SqliteCatalogue::WriteUnderNewKey(const std::string& newKey,
                                 const std::function<void(int64_t now)>& write,
                                 const std::function<void()>& step,
                                 const std::function<void()>& undo) {
    try {
        SQLite::Transaction transaction(*m_db, SQLite::TransactionBehavior::IMMEDIATE);
        SQLite::Statement taken(*m_db, "SELECT 1 FROM records WHERE path = ?");
        taken.bind(1, newKey);
        if (taken.executeStep()) {
            throw CatalogueError(CatalogueTakenMessage(m_file, newKey));
        }
        write(NowMs());
        step();
        try {
            transaction.commit();
        } catch (...) {
            undo();
            throw;
        }
    } catch (const CatalogueError&) {
        throw;
    } catch (const SQLite::Exception& e) {
        Fail(e);
    }
}

size_t SqliteCatalogue::Move(const std::string& oldKey, const std::string& newKey, RecordKind kind,
                       const std::string& memoFile, const std::function<void()>& step,
                       const std::function<void()>& undo) {
    size_t contents = 0;
    WriteUnderNewKey(
        newKey,
        [&](int64_t now) {
            if (kind == RecordKind::Folder) {
                CheckNotIntoItself(oldKey, newKey);
                contents = MoveContents(*m_db, m_file, oldKey, newKey, now);
            }
            SQLite::Statement move(*m_db,
                                   "UPDATE records SET path = ?, path_nocase = ?, memo_file = ?, "
                                   "changed_at = ? WHERE path = ?");
            BindNewPlace(move, newKey, memoFile, now);
            move.bind(5, oldKey);
            if (move.exec() == 0) {
                throw CatalogueError(CatalogueGoneMessage(m_file, oldKey));
            }
        },
        step, undo);
    return contents;
}

void SqliteCatalogue::Adopt(const std::string& key, const std::string& memoFile,
                      const std::function<void()>& step, const std::function<void()>& undo) {
    WriteUnderNewKey(
        key,
        [&](int64_t now) {
            SQLite::Statement adopt(*m_db,
                                    "INSERT INTO records(path, path_nocase, memo_file, changed_at, "
                                    "kind) VALUES (?, ?, ?, ?, ?)");
            BindNewPlace(adopt, key, memoFile, now);
            adopt.bind(5, RecordKindName(RecordKind::Document));
            adopt.exec();
        },
        step, undo);
}
