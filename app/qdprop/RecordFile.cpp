#include "RecordFile.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "InputFile.h"
#include "RecordInput.h"
#include "RecordJson.h"
#include "ToolError.h"

namespace {

// Deeper than any record or report: a record is one object, a report nests it two deep.
constexpr size_t kMaxDepth = 64;

constexpr const char* kWhatARecordIs = " (a record file is one JSON object of record fields)";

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

std::string AtLineAndColumn(const std::string& text, size_t position) {
    const auto [line, column] = LineAndColumn(text, position);
    return " at line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The parser's own tree builder, with a bound on the nesting (a tree of values nested without
// bound cannot be copied or compared without running out of stack) and the place of the first
// fault kept instead of thrown.
class BoundedParse {
public:
    using json = nlohmann::json;

    explicit BoundedParse(json& result) : m_dom(result, false) {}

    bool null() { return m_dom.null(); }
    bool boolean(bool value) { return m_dom.boolean(value); }
    bool number_integer(json::number_integer_t value) { return m_dom.number_integer(value); }
    bool number_unsigned(json::number_unsigned_t value) { return m_dom.number_unsigned(value); }
    bool number_float(json::number_float_t value, const json::string_t& text) {
        return m_dom.number_float(value, text);
    }
    bool string(json::string_t& value) { return m_dom.string(value); }
    bool binary(json::binary_t& value) { return m_dom.binary(value); }
    bool start_object(std::size_t size) { return Enter() && m_dom.start_object(size); }
    bool key(json::string_t& name) { return m_dom.key(name); }
    bool end_object() { return Leave() && m_dom.end_object(); }
    bool start_array(std::size_t size) { return Enter() && m_dom.start_array(size); }
    bool end_array() { return Leave() && m_dom.end_array(); }
    template <typename Exception>
    bool parse_error(std::size_t position, const std::string& token, const Exception& e) {
        m_position = position;
        m_token = token;
        m_overflow = e.id == 406;
        return false;
    }

    bool TooDeep() const { return m_depth > kMaxDepth; }
    // The fault's byte (from 1, past it for an early end) and token; whether it was a number
    // too large for any field.
    size_t Position() const { return m_position; }
    const std::string& Token() const { return m_token; }
    bool Overflow() const { return m_overflow; }

private:
    bool Enter() { return ++m_depth <= kMaxDepth; }
    bool Leave() {
        --m_depth;
        return true;
    }

    nlohmann::detail::json_sax_dom_parser<json> m_dom;
    size_t m_depth = 0;
    size_t m_position = 0;
    std::string m_token;
    bool m_overflow = false;
};

}  // namespace

nlohmann::json ParseRecordText(const std::string& text, const std::string& file) {
    nlohmann::json parsed;
    BoundedParse parse(parsed);
    if (nlohmann::json::sax_parse(text, &parse)) {
        return RecordOfInput(parsed);
    }
    if (parse.TooDeep()) {
        throw BadInput(file + ": values nested more than " + std::to_string(kMaxDepth) + " deep" +
                       kWhatARecordIs);
    }
    if (parse.Overflow()) {
        // The parser stands just past the number: name where it starts.
        const size_t start = parse.Position() + 1 - std::min(parse.Token().size(), parse.Position());
        throw BadInput(file + ": the number " + parse.Token() + AtLineAndColumn(text, start) +
                       " is out of range" + kWhatARecordIs);
    }
    throw BadInput(file + ": not valid JSON" + AtLineAndColumn(text, parse.Position()) +
                   kWhatARecordIs);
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
