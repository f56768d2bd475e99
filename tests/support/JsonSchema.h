// The tool's JSON output checked against its JSON Schemas in docs/schema (by python3-jsonschema,
// through check-json.py beside this file).
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "support/TempDir.h"
#include "support/ToolRun.h"

enum class JsonForm {
    Whole,  // one JSON text
    Lines,  // JSON Lines: one JSON text a line
};

// What in `json` does not match docs/schema/<schema>.schema.json, one line each; empty when all
// of it matches.
inline std::string JsonSchemaProblems(const std::string& schema, const std::string& json,
                                      JsonForm form = JsonForm::Whole) {
    TempDir dir;
    dir.Write("instance.json", json);
    const ToolRun run = Shell("python3 '" QDPROP_TEST_SUPPORT "/check-json.py' '" QDPROP_SCHEMAS "/" +
                              schema + ".schema.json' '" + dir.Path("instance.json") + "'" +
                              (form == JsonForm::Lines ? " --lines" : ""));
    return run.status == 0 ? std::string() : run.out.empty() ? "check-json.py failed" : run.out;
}

// The JSON text parsed (null when it is none), after a failure of the test unless it matches the
// schema.
inline nlohmann::json SchemaCheckedJson(const std::string& schema, const std::string& json) {
    EXPECT_EQ(JsonSchemaProblems(schema, json), "") << json;
    return nlohmann::json::parse(json, nullptr, false);
}

// The JSON report of `file` or `folder` in a file, checked against the report's schema; null
// when there is no such file.
inline nlohmann::json CheckedReport(const std::string& path) {
    const std::optional<std::string> text = FileBytes(path);
    return text ? SchemaCheckedJson("report", *text) : nlohmann::json();
}
