// The catalogue's schema, as the steps that bring a database from one version to the next.
// PRAGMA user_version holds the version: 0 a new file, 1 the first catalogue, and so on. A new
// catalogue runs every step; an older one the steps it lacks, in one transaction.
#pragma once

#include <vector>

// Step i brings version i to version i + 1; each is one or more SQL statements.
const std::vector<const char*>& CatalogueSchemaSteps();
// The version this program writes and reads.
int CatalogueSchemaVersion();
