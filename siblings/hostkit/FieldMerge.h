// The rule by which a run stores a field it changed. Every stored field carries a revision that
// grows by one with each store (0: not stored). A run remembers the revision it loaded; when it
// stores, the field's revision now tells whether another run changed it in between.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct StoredField {
    std::string value;
    int64_t revision = 0;
};

enum class MergeOutcome {
    Store,      // nobody else changed the field since this run loaded it: this run's value wins
    Unchanged,  // the stored value already is this run's value: nothing to write, no conflict
    Conflict,   // another run changed it since: the stored value stays, this run's is reported
};

// `loadedRevision` is what the run loaded (0 for a field not stored then), `current` the field
// as stored now (nullopt: not stored), `value` what this run would store.
MergeOutcome MergeField(int64_t loadedRevision, const std::optional<StoredField>& current,
                        const std::string& value);
