// The "did you mean" word: near enough to be a slip, never a guess between two.
#include "app/qdprop/NearestWord.h"

#include <gtest/gtest.h>

namespace {

// The function returns a word only when a single candidate stands out; a tie or too great a
// distance gives nullopt.
TEST(NearestWord, ASlipOfTheFingersButNoGuess) {
    const std::vector<std::string> commands = {"show", "file", "folder", "exif", "profile", "catalogue", "help"};
    const std::vector<std::string> options = {"--record", "--json", "--script", "--gui", "--profile"};
    struct Row {
        const char* name;
        std::string typed;
        // A reference, so rows share the lists above. The temporary lists in some rows live as
        // long as the table, because brace initialization of an aggregate extends them.
        const std::vector<std::string>& candidates;
        std::optional<std::string> meant;
    };
    // "fold" is one changed letter from both "food" and "fond", so neither wins; "f" begins both
    // "file" and "folder", while "prof" begins "profile" alone.
    const Row rows[] = {
        {"two letters swapped", "fiel", commands, "file"},
        {"a letter dropped", "--jsn", options, "--json"},
        {"a letter added", "helpp", commands, "help"},
        {"a letter changed", "exit", commands, "exif"},
        {"two slips in a long word", "catalouge", commands, "catalogue"},
        {"the start of one word", "prof", commands, "profile"},
        {"the start of two words", "f", commands, std::nullopt},
        {"as near to two", "fold", {std::vector<std::string>{"food", "fond"}}, std::nullopt},
        {"too far", "xyz", commands, std::nullopt},
        {"a short word is not half changed", "ab", {std::vector<std::string>{"cd"}}, std::nullopt},
        {"nothing to choose from", "file", {std::vector<std::string>{}}, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(NearestWord(row.typed, row.candidates), row.meant);
    }
}

}  // namespace
