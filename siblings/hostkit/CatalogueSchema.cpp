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

}  // namespace

const std::vector<const char*>& CatalogueSchemaSteps() {
    static const std::vector<const char*> steps = {kVersion1, kVersion2, kVersion3};
    return steps;
}

int CatalogueSchemaVersion() {
    return static_cast<int>(CatalogueSchemaSteps().size());
}
