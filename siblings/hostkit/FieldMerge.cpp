/*
 * Compares values before revisions, so two runs that stored the same text do not conflict though
 * the revision has grown.
 */
#include "FieldMerge.h"

MergeOutcome MergeField(int64_t loadedRevision, const std::optional<StoredField>& current,
                        const std::string& value) {
    const int64_t revision = current ? current->revision : 0;
    if (current && current->value == value) {
        return MergeOutcome::Unchanged;
    }
    return revision == loadedRevision ? MergeOutcome::Store : MergeOutcome::Conflict;
}
