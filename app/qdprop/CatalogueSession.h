// One run's dealings with the host's catalogue for the document or folder it shows: the fields
// the catalogue holds, laid over the file's facts before the call; after a confirmed call, the
// fields the run changed, stored by the conflict rule in one transaction.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "siblings/hostkit/Catalogue.h"

// The fields the catalogue keeps of a record, by field name in the record's order: a
// document's authors, keywords, memo, date and category type, and for a server document that
// has no local copy its size (nHeight) and dates; a folder's title, authors, keywords, memo and
// date.
std::vector<std::string> CatalogueFieldsOf(RecordKind kind, bool serverWithoutCopy);
// A stored text as the record's JSON value: a number for a numeric field, else a string.
nlohmann::json FieldValueJson(const std::string& name, const std::string& text);

// Why a conflict's value was not stored, for a person: "another run changed it; kept \"Ann\"".
std::string ConflictReason(const nlohmann::json& conflict);

// A store the catalogue could not make: nothing of it was stored.
class StoreFailed : public std::runtime_error {
public:
    StoreFailed(const std::string& why, nlohmann::ordered_json notStored)
        : std::runtime_error(why), m_notStored(std::move(notStored)) {}
    // The values not stored: [{"field", "yours"}].
    const nlohmann::ordered_json& NotStored() const { return m_notStored; }

private:
    nlohmann::ordered_json m_notStored;
};

class CatalogueSession {
public:
    // Opens the profile's catalogue (made on first use) and loads the record of `path`.
    // Throws BadInput naming the file and what to do when the catalogue cannot be used.
    CatalogueSession(const std::wstring& path, RecordKind kind, bool serverWithoutCopy);
    ~CatalogueSession();

    // The stored fields as a record object, for ApplyJson.
    nlohmann::json StoredFields() const;
    // The record as the run loaded it (facts, then the catalogue): what its changes are judged by.
    void SetLoaded(const nlohmann::ordered_json& record) { m_loaded = record; }
    // Stores the kept fields of `record` that differ from the loaded ones, naming `memoFile` as
    // the document's memo when the record has none yet and the file is there. Returns the
    // conflicts as JSON ([{"field", "reason", "stored", "yours"}], "movedTo" with reason
    // "moved"), each also told on standard error. A record that another run forgot, replaced or
    // moved since it was loaded takes nothing: every change is a conflict. Throws StoreFailed
    // when the catalogue fails.
    nlohmann::ordered_json Store(const nlohmann::ordered_json& record, const std::wstring& memoFile);
    // Whether Store(record) would now keep another run's value of some field, or find the record
    // forgotten, replaced or moved; stores nothing.
    bool WouldConflict(const nlohmann::ordered_json& record) const;
    // Stores this run's values of the last store's conflicts over the other run's after all;
    // into the record the path has now (a new one when it has none); the conflicts that remain
    // (a third run changed a field again meanwhile), as Store. Throws StoreFailed.
    nlohmann::ordered_json StoreYoursAfterAll();
    // The record's path as a person reads it.
    std::string DisplayPath() const;

private:
    std::vector<FieldChange> ChangesOf(const nlohmann::ordered_json& record) const;
    // `loadedId`: the record the changes were made on (see Catalogue::Store).
    StoreOutcome StoreChanges(const std::vector<FieldChange>& changes, const std::string& memo,
                              std::optional<int64_t> loadedId);
    nlohmann::ordered_json Conflicts(const StoreOutcome& outcome);

    std::unique_ptr<Catalogue> m_catalogue;
    std::string m_key;
    RecordKind m_kind;
    std::vector<std::string> m_fields;
    std::optional<CatalogueRecord> m_record;
    nlohmann::ordered_json m_loaded;
    std::vector<FieldConflict> m_conflicts;  // of the last store
};

// Opens the profile's catalogue; null when it does not exist and `create` is false. Throws
// BadInput for a catalogue that cannot be used.
std::unique_ptr<Catalogue> OpenProfileCatalogue(bool create);
// The catalogue key of a command-line path; throws BadInput when it names no place.
std::string CatalogueKeyOfArgument(const std::wstring& drivePath);
