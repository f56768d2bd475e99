/*
 * Finds the one candidate that a mistyped word can be taken for, or nothing when the choice is
 * unclear. NearestWord first measures the typed word against each candidate with EditDistance. If
 * none comes within the bound, it looks for a single candidate that starts with the typed text.
 * Neither pass picks between two equally good candidates.
 */
#include "NearestWord.h"

#include <algorithm>

namespace {

// Edits between a and b, a swap of neighbours counting as one (optimal string alignment).
size_t EditDistance(const std::string& a, const std::string& b) {
    std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
    for (size_t i = 0; i <= a.size(); ++i) {
        d[i][0] = i;
    }
    for (size_t j = 0; j <= b.size(); ++j) {
        d[0][j] = j;
    }
    for (size_t i = 1; i <= a.size(); ++i) {
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
            // For "ab" and "ba" the three edits above give 2; this step goes back to d[0][0] and
            // gives 1.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
            }
        }
    }
    return d[a.size()][b.size()];
}

}  // namespace

std::optional<std::string> NearestWord(const std::string& typed,
                                       const std::vector<std::string>& candidates) {
    // One or two letters allow 1 edit, three or more allow 2, and an empty word allows 0.
    const size_t bound = std::min<size_t>(2, (typed.size() + 1) / 2);
    std::optional<std::string> nearest;
    size_t best = bound + 1;
    bool tied = false;
    for (const std::string& candidate : candidates) {
        const size_t distance = EditDistance(typed, candidate);
        if (distance < best) {
            best = distance;
            nearest = candidate;
            tied = false;
        } else if (distance == best) {
            // A nearest candidate that is listed twice ties with itself, so it yields nothing.
            tied = true;
        }
    }
    if (nearest && !tied) {
        return nearest;
    }
    // A tie ends the search here, so that the prefix pass cannot settle it.
    if (nearest) {
        return std::nullopt;
    }
    std::optional<std::string> extended;
    for (const std::string& candidate : candidates) {
        if (typed.size() >= 2 && candidate.rfind(typed, 0) == 0) {
            if (extended) {
                return std::nullopt;
            }
            extended = candidate;
        }
    }
    return extended;
}
