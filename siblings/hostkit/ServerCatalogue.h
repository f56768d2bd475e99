// The catalogue on a PostgreSQL server (PostgresCatalogue.h) as a module of its own,
// libhostkitpg.so, the one part of the host services that links libpq and the libraries it
// brings (Kerberos, LDAP, TLS). The host services load it from their own folder when a
// profile names a server catalogue (ServerCatalogueModule.h), so a run on a catalogue file
// never loads them.
#pragma once

#include <string>

#include "Catalogue.h"

extern "C" {

// PostgresCatalogue::Open: the caller owns the catalogue; throws CatalogueError.
Catalogue* HostkitOpenServerCatalogue(const std::string& uri, const CatalogueOptions& options);
// PostgresCatalogue::CheckUri: throws CatalogueError.
void HostkitCheckServerUri(const std::string& uri);

}  // extern "C"
