/*
 * Chooses between the server and the SQLite catalogue by the location's prefix, and holds what
 * both must do alike: kind names, messages, the check of a move and the merge of changes. Messages
 * show a key in its display form, through Shown. MergeChanges leaves reading and writing to the
 * caller's functions and decides only where each change goes.
 */
#include "Catalogue.h"

#include "CatalogueKey.h"
#include "ServerCatalogueModule.h"
#include "SqliteCatalogue.h"
#include "platform/win32/DriveNamespace.h"

namespace {

std::string Shown(const std::string& key) {
    return win32::Narrow(CatalogueDisplayPath(key));
}

}  // namespace

std::unique_ptr<Catalogue> Catalogue::Open(const std::string& location, const CatalogueOptions& options) {
    if (IsCatalogueServerUri(location)) {
        return ServerCatalogueModule::Open(location, options);
    }
    return SqliteCatalogue::Open(location, options);
}

const char* RecordKindName(RecordKind kind) {
    switch (kind) {
        case RecordKind::Document:
            return "document";
        case RecordKind::Folder:
            return "folder";
    }
    return "document";
}

// A name other than "folder" counts as a document, so an unknown text is not refused here.
RecordKind RecordKindNamed(const std::string& name) {
    return name == "folder" ? RecordKind::Folder : RecordKind::Document;
}

bool IsCatalogueServerUri(const std::string& location) {
    return location.rfind("postgresql://", 0) == 0 || location.rfind("postgres://", 0) == 0;
}

std::string CatalogueTakenMessage(const std::string& location, const std::string& key) {
    return "the catalogue " + location + " already has a record of " + Shown(key) + ": forget it first";
}

std::string CatalogueGoneMessage(const std::string& location, const std::string& key) {
    return "the catalogue " + location + " has no record of " + Shown(key) + " any more";
}

void CheckNotIntoItself(const std::string& oldKey, const std::string& newKey) {
    // The added "/" keeps siblings apart: moving /a/b to /a/bc passes, to /a/b/c throws. An equal
    // key passes too.
    if (newKey.rfind(oldKey + "/", 0) == 0) {
        throw CatalogueError("a folder cannot move into itself: " + Shown(newKey) + " lies in " +
                             Shown(oldKey));
    }
}

void MergeChanges(const std::vector<FieldChange>& changes,
                  const std::function<std::optional<StoredField>(const std::string& name)>& storedNow,
                  const std::function<void(const FieldChange&)>& write, StoreOutcome& outcome) {
    for (const FieldChange& change : changes) {
        const std::optional<StoredField> stored = storedNow(change.name);
        // With revision 3 loaded and 4 stored, a different value becomes a conflict; an equal one
        // lands in neither list.
        switch (MergeField(change.loadedRevision, stored, change.value)) {
            case MergeOutcome::Store:
                write(change);
                outcome.stored.push_back(change.name);
                break;
            case MergeOutcome::Unchanged:
                break;
            case MergeOutcome::Conflict:
                // A field that is no longer stored is reported with nullopt, which keeps it apart
                // from one stored as an empty text.
                outcome.conflicts.push_back(
                    {change.name, stored ? std::optional(stored->value) : std::nullopt, change.value});
                break;
        }
    }
}
