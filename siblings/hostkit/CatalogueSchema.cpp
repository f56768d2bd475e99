#include "CatalogueSchema.h"

namespace {

// Version 1: one row per document or folder (its canonical path, unique), one row per field it
// stores, each field with the revision that tells concurrent runs apart.
constexpr const char* kVersion1 = R"sql(
CREATE TABLE records(
  id INTEGER PRIMARY KEY,
  kind TEXT NOT NULL CHECK (kind IN ('document', 'folder')),
  path TEXT NOT NULL UNIQUE,
  path_nocase TEXT NOT NULL,
  changed_at INTEGER NOT NULL
);
CREATE INDEX records_by_path_nocase ON records(path_nocase);
CREATE TABLE fields(
  record_id INTEGER NOT NULL REFERENCES records(id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  value TEXT NOT NULL,
  revision INTEGER NOT NULL,
  changed_at INTEGER NOT NULL,
  PRIMARY KEY (record_id, name)
) WITHOUT ROWID;
)sql";

// Version 2: the voice memo file a document's memo lives in, once the host has named it, so the
// memo follows the document when it is moved.
constexpr const char* kVersion2 = R"sql(
ALTER TABLE records ADD COLUMN memo_file TEXT;
)sql";

// On a server, version 1 is the same tables under names of their own (the database may hold
// other programs' tables too), with the version in a table of its own. A local document's path
// names a file of one machine, so its record is the person's on that machine (owner
// "USER@MACHINE"); a server path's record is everyone's (owner ""). Paths compare byte by byte,
// as in the file, whatever the database's collation.
constexpr const char* kServerVersion1 = R"sql(
CREATE TABLE qdprop_schema(version integer NOT NULL);
INSERT INTO qdprop_schema VALUES (0);
CREATE TABLE qdprop_records(
  id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  kind text NOT NULL CHECK (kind IN ('document', 'folder')),
  path text COLLATE "C" NOT NULL,
  path_nocase text COLLATE "C" NOT NULL,
  owner text COLLATE "C" NOT NULL,
  changed_at bigint NOT NULL,
  UNIQUE (path, owner)
);
CREATE INDEX qdprop_records_by_path_nocase ON qdprop_records(path_nocase, owner);
CREATE TABLE qdprop_fields(
  record_id bigint NOT NULL REFERENCES qdprop_records(id) ON DELETE CASCADE,
  name text COLLATE "C" NOT NULL,
  value text NOT NULL,
  revision bigint NOT NULL,
  changed_at bigint NOT NULL,
  PRIMARY KEY (record_id, name)
);
)sql";

constexpr const char* kServerVersion2 = R"sql(
ALTER TABLE qdprop_records ADD COLUMN memo_file text;
)sql";

// Version 3: a record's id is never given again, so a record forgotten and made anew is told
// from the one a run loaded. The table is made anew with AUTOINCREMENT (foreign keys off while
// it is: dropping the old table would take the fields along); the ids and the index stay.
constexpr const char* kVersion3 = R"sql(
CREATE TABLE records_v3(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  kind TEXT NOT NULL CHECK (kind IN ('document', 'folder')),
  path TEXT NOT NULL UNIQUE,
  path_nocase TEXT NOT NULL,
  changed_at INTEGER NOT NULL,
  memo_file TEXT
);
INSERT INTO records_v3(id, kind, path, path_nocase, changed_at, memo_file)
  SELECT id, kind, path, path_nocase, changed_at, memo_file FROM records;
DROP TABLE records;
ALTER TABLE records_v3 RENAME TO records;
CREATE INDEX records_by_path_nocase ON records(path_nocase);
)sql";

// The server's ids are an identity column, never given again already: its version 3 only
// keeps the versions counted alike.
constexpr const char* kServerVersion3 = R"sql(
SELECT 1;
)sql";

}  // namespace

const std::vector<const char*>& CatalogueServerSchemaSteps() {
    static const std::vector<const char*> steps = {kServerVersion1, kServerVersion2, kServerVersion3};
    return steps;
}

const std::vector<const char*>& CatalogueSchemaSteps() {
    static const std::vector<const char*> steps = {kVersion1, kVersion2, kVersion3};
    return steps;
}

int CatalogueSchemaVersion() {
    return static_cast<int>(CatalogueSchemaSteps().size());
}
