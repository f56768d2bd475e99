// The host's catalogue: the records of documents and folders that the host keeps between runs,
// in one SQLite database of the host profile ([Host] Catalogue of host.ini). A record is found
// by its key (CatalogueKey.h) and holds the fields the host stored, each with the revision the
// conflict rule (FieldMerge.h) needs, and for a document the voice memo file once it is named.
//
// Every failure throws CatalogueError with a message that names the file and what to do. The
// checks of Open leave a file they refuse untouched: nothing is written before the file proved
// to be a catalogue of this program's version that can be written.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "FieldMerge.h"

namespace SQLite {
class Database;
}

class CatalogueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class RecordKind { Document, Folder };

struct CatalogueRecord {
    std::string key;
    RecordKind kind = RecordKind::Document;
    std::map<std::string, StoredField> fields;  // by field name
    std::string memoFile;                       // drive path; empty while none is named
    int64_t changedAt = 0;                      // milliseconds since 1970, UTC
};

// One field a run changed: its name, the revision it loaded, and its new value.
struct FieldChange {
    std::string name;
    int64_t loadedRevision = 0;
    std::string value;
};

struct FieldConflict {
    std::string name;
    std::string stored;  // the value that stays
    std::string yours;   // this run's value, not stored
};

struct StoreOutcome {
    std::vector<std::string> stored;  // names of the fields written
    std::vector<FieldConflict> conflicts;
};

struct CatalogueOptions {
    bool create = true;       // a missing file becomes a new catalogue; else nothing is opened
    bool write = true;        // false: read only, no schema migration
    bool verify = true;       // run the integrity check, unless the stamp (CatalogueStamp.h) spares it
    int busyTimeoutMs = 5000; // how long to wait for another run's lock
};

class Catalogue {
public:
    // Opens the catalogue, making or migrating its schema when opened for writing. Null when the
    // file does not exist and options.create is false.
    static std::unique_ptr<Catalogue> Open(const std::string& file, const CatalogueOptions& options);
    ~Catalogue();
    Catalogue(const Catalogue&) = delete;
    Catalogue& operator=(const Catalogue&) = delete;

    const std::string& File() const { return m_file; }

    // The record of the key; when none has that key exactly and no file has the key's path, the
    // one record whose key matches without regard to case (none when two would).
    std::optional<CatalogueRecord> Find(const std::string& key) const;

    // In one transaction: creates the record when missing, stores each change the conflict rule
    // lets through, and names the memo file when the record has none yet (empty: leave it).
    StoreOutcome Store(const std::string& key, RecordKind kind, const std::vector<FieldChange>& changes,
                       const std::string& memoFile);

    // Every record in key order, fields included; one record in memory at a time.
    void ForEach(const std::function<void(const CatalogueRecord&)>& visit) const;

    // Removes the record; false when there is none.
    bool Forget(const std::string& key);

    // Gives the record of `oldKey` the key `newKey` and the memo file `memoFile` (empty: none),
    // running `step` inside the transaction: when `step` throws, nothing changes; when the
    // commit fails after it, `undo` runs before the error is thrown. A record of `oldKey` that
    // is gone by now (forgotten by another run) is an error, before `step` runs. A folder takes
    // the records of what lies in it along (their memo files stay named as they are); returns
    // how many.
    size_t Move(const std::string& oldKey, const std::string& newKey, RecordKind kind,
                const std::string& memoFile, const std::function<void()>& step,
                const std::function<void()>& undo);

    // Makes a new document record of `key` that names `memoFile`: a document moved outside the
    // host that had a voice memo but no record. `step` and `undo` as for Move.
    void Adopt(const std::string& key, const std::string& memoFile,
               const std::function<void()>& step, const std::function<void()>& undo);

private:
    Catalogue(std::string file, std::unique_ptr<SQLite::Database> db, int busyTimeoutMs);
    [[noreturn]] void Fail(const std::exception& e) const;
    std::optional<CatalogueRecord> Load(const std::string& sql, const std::string& key) const;
    // The transaction of Move and Adopt: refuses a `newKey` that has a record, runs `write`,
    // then `step`, then commits (`undo` when the commit fails).
    void WriteUnderNewKey(const std::string& newKey, const std::function<void(int64_t now)>& write,
                          const std::function<void()>& step, const std::function<void()>& undo);

    std::string m_file;
    std::unique_ptr<SQLite::Database> m_db;
    int m_busyTimeoutMs;
    mutable bool m_stampOnClose = false;  // opened whole for writing, no failure: stamped when closed
};

const char* RecordKindName(RecordKind kind);
