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

}  // namespace

const std::vector<const char*>& CatalogueSchemaSteps() {
    static const std::vector<const char*> steps = {kVersion1, kVersion2};
    return steps;
}

int CatalogueSchemaVersion() {
    return static_cast<int>(CatalogueSchemaSteps().size());
}
