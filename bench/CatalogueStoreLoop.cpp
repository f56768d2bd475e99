// Stores into a catalogue (a file or a server's URI) as fast as it can, for
// bench/catalogue-kill.sh, which kills it at random moments: each store writes the same new tag
// into three fields of one of 20 documents in one transaction, so a store that is torn shows as
// a record whose fields differ.
//
// Usage: bench_CatalogueStoreLoop FILE|URI   (runs until killed; exit 1 on the first failure)
#include <unistd.h>

#include <iostream>
#include <random>
#include <string>

#include "siblings/hostkit/Catalogue.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: bench_CatalogueStoreLoop FILE|URI\n";
        return 2;
    }
    try {
        const std::unique_ptr<Catalogue> catalogue = Catalogue::Open(argv[1], CatalogueOptions{});
        std::mt19937 random(static_cast<unsigned>(getpid()));
        for (long i = 0;; ++i) {
            const std::string key = "/docs/d" + std::to_string(random() % 20) + ".jpg";
            const std::optional<CatalogueRecord> record = catalogue->Find(key);
            const std::string tag = std::to_string(getpid()) + "-" + std::to_string(i);
            std::vector<FieldChange> changes;
            for (const char* name : {"strAuthor", "strKeywords", "strMemo"}) {
                int64_t revision = 0;
                if (record && record->fields.count(name) != 0) {
                    revision = record->fields.at(name).revision;
                }
                changes.push_back({name, revision, tag});
            }
            const StoreOutcome outcome = catalogue->Store(
                key, RecordKind::Document, changes, "", record ? std::optional(record->id) : std::nullopt);
            if (!outcome.conflicts.empty()) {
                std::cerr << "conflict in a run of its own: " << key << "\n";
                return 1;
            }
        }
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
}
