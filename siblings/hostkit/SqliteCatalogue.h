// The catalogue in one SQLite database file of the host profile: WAL journal, synchronous =
// FULL, PRAGMA user_version as the schema's version, the integrity check when the file changed
// in a way this program did not see (CatalogueStamp.h). Another run's lock is waited for up to
// the busy time-out.
#pragma once

#include "Catalogue.h"

namespace SQLite {
class Database;
}

class SqliteCatalogue : public Catalogue {
public:
    // As Catalogue::Open, for a file.
    static std::unique_ptr<Catalogue> Open(const std::string& file, const CatalogueOptions& options);
    ~SqliteCatalogue() override;

    const std::string& Location() const override { return m_file; }
    std::optional<CatalogueRecord> Find(const std::string& key) const override;
    StoreOutcome Store(const std::string& key, RecordKind kind, const std::vector<FieldChange>& changes,
                       const std::string& memoFile, std::optional<int64_t> loadedId) override;
    void ForEach(const std::function<void(const CatalogueRecord&)>& visit) const override;
    bool Forget(const std::string& key) override;
    size_t Move(const std::string& oldKey, const std::string& newKey, RecordKind kind,
                const std::string& memoFile, const std::function<void()>& step,
                const std::function<void()>& undo) override;
    void Adopt(const std::string& key, const std::string& memoFile, const std::function<void()>& step,
               const std::function<void()>& undo) override;

private:
    SqliteCatalogue(std::string file, std::unique_ptr<SQLite::Database> db, int busyTimeoutMs);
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
