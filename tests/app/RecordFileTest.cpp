// The --record file's text: a fault is bad input that names the file and, where the text has
// one, the line and column; nesting without bound is refused before it can exhaust the stack.
#include <gtest/gtest.h>

#include "app/qdprop/RecordFile.h"
#include "app/qdprop/ToolError.h"

namespace {

// Puts `depth` copies of `open` before `inner` and as many of `close` after it, so Nested(2, "[",
// "1", "]") gives "[[1]]".
std::string Nested(size_t depth, const std::string& open, const std::string& inner,
                   const std::string& close) {
    std::string text;
    for (size_t i = 0; i < depth; ++i) {
        text += open;
    }
    text += inner;
    for (size_t i = 0; i < depth; ++i) {
        text += close;
    }
    return text;
}

// Each row's text must make ParseRecordText throw BadInput; an exception of another type leaves
// the loop and fails the test with the later rows unrun.
TEST(RecordFileTest, BadTextIsBadInputNamingWhereItIsBad) {
    struct Row {
        const char* name;
        std::string text;
        const char* says;
    };
    // Lines and columns count from 1: before 1e400 stand two spaces, the eight characters of
    // "nWidth" with its quotes, a colon and a space, hence column 13.
    const Row rows[] = {
        {"arrays 100,000 deep", Nested(100000, "[", "", "]"), "r.json: values nested more than 64 deep"},
        {"objects 100,000 deep", Nested(100000, "{\"a\":", "1", "}"),
         "r.json: values nested more than 64 deep"},
        {"deep under a report's record", "{\"record\": " + Nested(65, "[", "", "]") + "}",
         "nested more than 64 deep"},
        {"a number beyond a double", "{\n  \"nWidth\": 1e400\n}",
         "r.json: the number 1e400 at line 2, column 13 is out of range"},
        {"a negative number beyond a double", "[\"x\",\n-1e400]",
         "r.json: the number -1e400 at line 2, column 1 is out of range"},
        {"cut short", "{\"strAuthor\": \"Ann\",\n", "r.json: not valid JSON at line 2, column 1"},
        {"text after the object", "{} x", "r.json: not valid JSON at line 1, column 4"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        try {
            ParseRecordText(row.text, "r.json");
            // Reached only when the parse returns; it records the failure without throwing, so the
            // remaining rows still run.
            ADD_FAILURE() << "accepted";
        } catch (const BadInput& e) {
            EXPECT_NE(std::string(e.what()).find(row.says), std::string::npos) << e.what();
        }
    }
}

TEST(RecordFileTest, ReportsAndDeepButBoundedValuesAreRead) {
    // A report yields just its record: the messages are dropped, and so is the null hDib.
    EXPECT_EQ(ParseRecordText(R"({"record": {"strAuthor": "Ann", "hDib": null}, "messages": [{"message": 1}]})",
                              "r.json"),
              nlohmann::json({{"strAuthor", "Ann"}}));
    // Exactly 64 levels is still accepted, and 1e300 fits a double.
    EXPECT_TRUE(ParseRecordText(Nested(64, "[", "1e300", "]"), "r.json").is_array());
}

}  // namespace
