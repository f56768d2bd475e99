// Fuzz entry: the --record file's text, parsed as the tool parses it and laid over both records.
// Aborts when a fault escapes as anything but bad input, or a record does not read back as the
// JSON it gives.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "FuzzRequire.h"
#include "app/qdprop/RecordFile.h"
#include "app/qdprop/RecordInput.h"
#include "app/qdprop/RecordJson.h"
#include "app/qdprop/ToolError.h"

namespace {

// Lays the record object over a fresh record; when that is accepted, the record's JSON (its
// reported-only members dropped, as --record drops them) gives the same record again.
template <typename Record>
void ApplyAndReadBack(const nlohmann::json& object) {
    Record record;
    try {
        ApplyJson(object, record);
    } catch (const std::invalid_argument&) {
        return;
    }
    const nlohmann::ordered_json written = ToJson(record);
    Record again;
    ApplyJson(RecordOfInput(nlohmann::json(written)), again);
    Require(ToJson(again) == written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    nlohmann::json object;
    try {
        object = ParseRecordText(text, "fuzz.json");
    } catch (const BadInput& e) {
        Require(std::string(e.what()).rfind("fuzz.json: ", 0) == 0);
        return 0;
    }
    ApplyAndReadBack<FilePropRecord>(object);
    ApplyAndReadBack<FolderPropRecord>(object);
    return 0;
}
