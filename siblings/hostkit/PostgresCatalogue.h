// The catalogue on a PostgreSQL server that a workgroup shares, named by a connection URI as
// libpq reads it (postgresql://HOST[:PORT]/DB?..., postgresql:///DB?host=/run/postgresql for a
// Unix socket; sslmode and the other settings of the URI are libpq's and pass through as given).
// The URI never carries a password: libpq finds it in ~/.pgpass (or the file PGPASSFILE names)
// or a service file, and a URI with one is refused.
//
// The same records as the file catalogue, under the same rules: a server document's record is
// its server path's and shared by everyone who reaches the server; a local document's record
// belongs to the person (the database user) on the machine that stored it, since its path names
// a file of that machine. The schema has its own version and migrations (CatalogueSchema.h);
// every store is one transaction that locks its record's row, so no store is lost to another
// and none is half kept. A connection that broke since the last statement is made anew before
// a store; one that breaks during a store stores nothing.
#pragma once

#include "Catalogue.h"

class PgConnection;
class PgError;

class PostgresCatalogue : public Catalogue {
public:
    // As Catalogue::Open, for a URI. Throws CatalogueError naming the server (the URI, which
    // holds no secret) and what to do when it cannot be reached, refuses the login, lacks the
    // privileges on the catalogue's tables or has a newer schema.
    static std::unique_ptr<Catalogue> Open(const std::string& uri, const CatalogueOptions& options);
    ~PostgresCatalogue() override;
    // Throws CatalogueError when libpq cannot read the URI or it carries a password; checked
    // before any connection is made.
    static void CheckUri(const std::string& uri);

    const std::string& Location() const override { return m_uri; }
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
    class Transaction;

    PostgresCatalogue(std::string uri, std::unique_ptr<PgConnection> connection, std::string owner);
    // Checks the catalogue's tables and privileges, making or migrating the schema as the
    // options allow; false when there is no catalogue to open.
    static bool Prepare(PgConnection& db, const std::string& uri, const CatalogueOptions& options);
    [[noreturn]] void Fail(const PgError& e) const;
    // Whose record a key names: "" for a server path (everyone's), else this person's.
    std::string OwnerOf(const std::string& key) const;
    std::optional<CatalogueRecord> Load(const char* where, const std::string& key) const;
    // The transaction of Move and Adopt, as SqliteCatalogue's.
    void WriteUnderNewKey(const std::string& newKey, const std::function<void(const std::string& now)>& write,
                          const std::function<void()>& step, const std::function<void()>& undo);
    size_t MoveContents(const std::string& oldKey, const std::string& newKey, const std::string& now);

    std::string m_uri;
    std::unique_ptr<PgConnection> m_connection;
    std::string m_owner;
};
