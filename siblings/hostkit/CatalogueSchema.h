// The catalogue's schema, as the steps that bring a database from one version to the next, for
// each kind of database; both count versions alike. SQLite's PRAGMA user_version holds the
// version, on PostgreSQL the table qdprop_schema: 0 a new database, 1 the first catalogue, and
// so on. A new catalogue runs every step; an older one the steps it lacks, in one transaction.
#pragma once

#include <vector>

// Step i brings version i to version i + 1; each is one or more SQL statements.
const std::vector<const char*>& CatalogueSchemaSteps();
// The same steps for a PostgreSQL database.
const std::vector<const char*>& CatalogueServerSchemaSteps();
// The version this program writes and reads.
int CatalogueSchemaVersion();
