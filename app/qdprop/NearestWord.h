// The word a person most likely meant when they mistyped one: for "did you mean" advice.
#pragma once

#include <optional>
#include <string>
#include <vector>

// The candidate nearest to `typed`: the one fewest edits away (a letter added, dropped,
// changed, or two neighbours swapped), at most two and fewer than half of the typed letters
// (rounded up); else the only candidate that begins with `typed` (two letters or more).
// Nothing when no candidate is that near, or when two are equally near.
std::optional<std::string> NearestWord(const std::string& typed,
                                       const std::vector<std::string>& candidates);
