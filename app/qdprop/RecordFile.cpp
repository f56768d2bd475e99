#include "RecordFile.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "InputFile.h"
#include "RecordInput.h"
#include "RecordJson.h"
#include "ToolError.h"

namespace {

// The line and column, from 1, of the byte at `position` (from 1, as the JSON parser counts;
// past the end for an early end of the text).
std::pair<size_t, size_t> LineAndColumn(const std::string& text, size_t position) {
    size_t line = 1;
    size_t column = 1;
    const size_t end = std::min(position == 0 ? 0 : position - 1, text.size());
    for (size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return {line, column};
}

}  // namespace

nlohmann::json ParseRecordText(const std::string& text, const std::string& file) {
    try {
        return RecordOfInput(nlohmann::json::parse(text));
    } catch (const nlohmann::json::parse_error& e) {
        const auto [line, column] = LineAndColumn(text, e.byte);
        throw BadInput(file + ": not valid JSON at line " + std::to_string(line) + ", column " +
                       std::to_string(column) +
                       " (a record file is one JSON object of record fields)");
    }
}

RecordFile::RecordFile(std::string path) : m_path(std::move(path)) {
    if (!m_path.empty()) {
        m_record = ParseRecordText(ReadInputFile(m_path, "the record"), m_path);
    }
}

template <typename Record>
void RecordFile::Apply(Record& record) const {
    if (!m_record) {
        return;
    }
    try {
        ApplyJson(*m_record, record);
    } catch (const nlohmann::json::exception& e) {
        throw BadInput(m_path + ": " + e.what());
    } catch (const std::invalid_argument& e) {
        throw BadInput(m_path + ": " + e.what());
    }
}

void RecordFile::ApplyTo(FilePropRecord& record) const {
    Apply(record);
}

void RecordFile::ApplyTo(FolderPropRecord& record) const {
    Apply(record);
}
