// The server catalogue's module (ServerCatalogue.h), loaded once per process on first need
// from the folder of the host services, never from a search path.
#pragma once

#include <memory>
#include <string>

#include "Catalogue.h"

class ServerCatalogueModule {
public:
    // As PostgresCatalogue::Open and CheckUri; both also throw CatalogueError, naming the URI
    // and the loader's reason, when the module cannot be loaded.
    static std::unique_ptr<Catalogue> Open(const std::string& uri, const CatalogueOptions& options);
    static void CheckUri(const std::string& uri);
};
