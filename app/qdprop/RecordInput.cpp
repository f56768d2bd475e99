#include "RecordInput.h"

namespace {

constexpr const char* kReportedOnly[] = {"hDib", "pImage"};

}  // namespace

nlohmann::json RecordOfInput(const nlohmann::json& input) {
    if (!input.is_object()) {
        return input;
    }
    // No record has a member "record": an object with one is a report.
    const auto inner = input.find("record");
    nlohmann::json record = inner != input.end() && inner->is_object() ? *inner : input;
    for (const char* name : kReportedOnly) {
        record.erase(name);
    }
    return record;
}
