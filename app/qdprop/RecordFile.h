// The --record file: a JSON object of record fields (or a --json report, RecordInput.h), read
// and parsed once, then laid over the record the tool filled. Every fault of the file is bad
// input that names it.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "qdprop/FilePropRecord.h"
#include "qdprop/FolderPropRecord.h"

// The record of a record file's text; `file` names it in messages. Throws BadInput for text
// that is no JSON, naming the line and column.
nlohmann::json ParseRecordText(const std::string& text, const std::string& file);

class RecordFile {
public:
    // Reads and parses the file; an empty path gives nothing. Throws BadInput.
    explicit RecordFile(std::string path);

    // Replaces the fields the file names; nothing without a file. Throws BadInput naming the
    // file for an unknown member or a value of the wrong type; the record is unchanged then.
    void ApplyTo(FilePropRecord& record) const;
    void ApplyTo(FolderPropRecord& record) const;

private:
    template <typename Record>
    void Apply(Record& record) const;

    std::string m_path;
    std::optional<nlohmann::json> m_record;
};
