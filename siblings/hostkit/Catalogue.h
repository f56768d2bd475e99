// The host's catalogue: the records of documents and folders that the host keeps between runs,
// named by [Host] Catalogue of host.ini: an SQLite database file of the host profile
// (SqliteCatalogue.h), or a PostgreSQL server that a workgroup shares (PostgresCatalogue.h), given
// as a postgresql:// connection URI. A record is found by its key (CatalogueKey.h) and holds the
// fields the host stored, each with the revision the conflict rule (FieldMerge.h) needs, and for
// a document the voice memo file once it is named. Both keep the same records by the same rules.
//
// Every failure throws CatalogueError with a message that names the file or server (never a
// secret) and what to do. The checks of Open leave a catalogue they refuse untouched: nothing is
// written before it proved to be a catalogue of this program's version that can be written.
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

class CatalogueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class RecordKind { Document, Folder };

struct CatalogueRecord {
    int64_t id = 0;  // the record's own number, never given again: a record made anew has another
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
    std::optional<std::string> stored;  // the value that stays; nullopt: none is stored
    std::string yours;                  // this run's value, not stored
};

// What became of the record a run loaded, by the time it stores.
enum class RecordChange {
    None,       // it is there as loaded: fields are merged one by one
    Forgotten,  // another run forgot it
    Replaced,   // another run forgot it, and the key has another record now
    Moved,      // another run gave it another key (StoreOutcome::movedTo)
};

struct StoreOutcome {
    std::vector<std::string> stored;  // names of the fields written
    std::vector<FieldConflict> conflicts;
    RecordChange record = RecordChange::None;  // not None: nothing stored, every change a conflict
    std::string movedTo;                       // the record's key now, for RecordChange::Moved
};

struct CatalogueOptions {
    bool create = true;       // a missing catalogue becomes a new one; else nothing is opened
    bool write = true;        // false: read only, no schema migration
    bool verify = true;       // SQLite: run the integrity check, unless the stamp (CatalogueStamp.h) spares it
    int busyTimeoutMs = 5000; // how long to wait for another run's lock, or for the server
};

class Catalogue {
public:
    // Opens the catalogue `location` names (a postgresql:// URI or a file), making or migrating
    // its schema when opened for writing. Null when there is no catalogue yet (no file, no
    // schema on the server) and options.create is false.
    static std::unique_ptr<Catalogue> Open(const std::string& location, const CatalogueOptions& options);
    virtual ~Catalogue() = default;
    Catalogue(const Catalogue&) = delete;
    Catalogue& operator=(const Catalogue&) = delete;

    // The file, or the server's URI, as messages name it.
    virtual const std::string& Location() const = 0;

    // The record of the key; when none has that key exactly and no file has the key's path, the
    // one record whose key matches without regard to case (none when two would).
    virtual std::optional<CatalogueRecord> Find(const std::string& key) const = 0;

    // In one transaction: creates the record when missing, stores each change the conflict rule
    // lets through, and names the memo file when the record has none yet (empty: leave it).
    // A failure stores nothing. `loadedId` is the id of the record the changes were made on
    // (nullopt: the run found none); when that record is no longer the key's, nothing is stored
    // and every change is a conflict (StoreOutcome::record says what became of it).
    virtual StoreOutcome Store(const std::string& key, RecordKind kind,
                               const std::vector<FieldChange>& changes, const std::string& memoFile,
                               std::optional<int64_t> loadedId) = 0;

    // Every record in key order, fields included; one record in memory at a time.
    virtual void ForEach(const std::function<void(const CatalogueRecord&)>& visit) const = 0;

    // Removes the record; false when there is none.
    virtual bool Forget(const std::string& key) = 0;

    // Gives the record of `oldKey` the key `newKey` and the memo file `memoFile` (empty: none),
    // running `step` inside the transaction: when `step` throws, nothing changes; when the
    // commit fails after it, `undo` runs before the error is thrown. A record of `oldKey` that
    // is gone by now (forgotten by another run) is an error, before `step` runs. A folder takes
    // the records of what lies in it along (their memo files stay named as they are); returns
    // how many.
    virtual size_t Move(const std::string& oldKey, const std::string& newKey, RecordKind kind,
                        const std::string& memoFile, const std::function<void()>& step,
                        const std::function<void()>& undo) = 0;

    // Makes a new document record of `key` that names `memoFile`: a document moved outside the
    // host that had a voice memo but no record. `step` and `undo` as for Move.
    virtual void Adopt(const std::string& key, const std::string& memoFile,
                       const std::function<void()>& step, const std::function<void()>& undo) = 0;

protected:
    Catalogue() = default;
};

const char* RecordKindName(RecordKind kind);
// The kind a stored name stands for ("folder", else a document).
RecordKind RecordKindNamed(const std::string& name);

// What both catalogues say when a move finds the new key taken, or the old record gone.
std::string CatalogueTakenMessage(const std::string& location, const std::string& key);
std::string CatalogueGoneMessage(const std::string& location, const std::string& key);
// Throws CatalogueError when `newKey` lies in the folder `oldKey`.
void CheckNotIntoItself(const std::string& oldKey, const std::string& newKey);
// The conflict rule over a store's changes, the same for every catalogue: each change is merged
// with the field as stored now (`storedNow`: nullopt when not stored); one that may be stored is
// handed to `write` and named in outcome.stored, one another run changed becomes a conflict.
void MergeChanges(const std::vector<FieldChange>& changes,
                  const std::function<std::optional<StoredField>(const std::string& name)>& storedNow,
                  const std::function<void(const FieldChange&)>& write, StoreOutcome& outcome);

// Whether `location` names a PostgreSQL server: a postgresql:// (or postgres://) URI.
bool IsCatalogueServerUri(const std::string& location);
