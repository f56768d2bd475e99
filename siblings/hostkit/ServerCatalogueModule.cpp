#include "ServerCatalogueModule.h"

#include "ServerCatalogue.h"
#include "platform/win32/ModuleLoader.h"

namespace {

constexpr const wchar_t* kModuleName = L"libhostkitpg.so";

struct Calls {
    decltype(&HostkitOpenServerCatalogue) open = nullptr;
    decltype(&HostkitCheckServerUri) checkUri = nullptr;
    std::string problem;  // why the module could not be loaded; empty when it loaded
};

Calls Load() {
    Calls calls;
    // Kept for the life of the process: catalogues and a kept connection are its objects.
    calls.problem = LoadModuleCalls(kModuleName, "server catalogue's calls",
                                    ModuleCall{"HostkitOpenServerCatalogue", calls.open},
                                    ModuleCall{"HostkitCheckServerUri", calls.checkUri});
    return calls;
}

const Calls& Loaded(const std::string& uri) {
    static const Calls calls = Load();
    if (!calls.problem.empty()) {
        throw CatalogueError("the catalogue " + uri +
                             " is on a PostgreSQL server, and the server catalogue cannot be loaded: " +
                             calls.problem + " (reinstall the package)");
    }
    return calls;
}

}  // namespace

std::unique_ptr<Catalogue> ServerCatalogueModule::Open(const std::string& uri, const CatalogueOptions& options) {
    return std::unique_ptr<Catalogue>(Loaded(uri).open(uri, options));
}

void ServerCatalogueModule::CheckUri(const std::string& uri) { Loaded(uri).checkUri(uri); }
