/*
 * Converts the two record types to and from JSON, driven by one table of fields per type. Each row
 * pairs a JSON name with a pointer to a record member, and the type of that pointer decides which
 * JSON values are accepted and how the member is written. Apply walks the incoming object and
 * looks each name up in the table; Encode walks the table itself, so the table's order becomes the
 * output's order. A field added as a row is thus read and written without further code. The public
 * functions only choose the table, and for documents add the two handles.
 */
#include "RecordJson.h"

#include <limits>
#include <stdexcept>
#include <string>
#include <variant>

#include "platform/win32/DriveNamespace.h"
#include "siblings/imaging/Dib.h"

namespace {

// One row of a table. The variant holds a pointer to a text, signed or unsigned member, and Apply
// and Encode branch on which of them it holds.
template <typename Record>
struct Field {
    using Text = CString Record::*;
    using Signed = int32_t Record::*;
    using Unsigned = uint32_t Record::*;
    const char* name;
    std::variant<Text, Signed, Unsigned> member;
};

// A record's fields in its order, and what messages call the record.
template <typename Record, size_t N>
struct FieldTable {
    const char* noun;
    Field<Record> fields[N];
};

// The two handles are reported but not set from JSON, so they are no rows here.
constexpr FieldTable<FilePropRecord, 20> kDocumentFields = {
    "record",
    {
        {"nKind", &FilePropRecord::nKind},
        {"strName", &FilePropRecord::strName},
        {"strFolder", &FilePropRecord::strFolder},
        {"strAuthor", &FilePropRecord::strAuthor},
        {"strKeywords", &FilePropRecord::strKeywords},
        {"strMemo", &FilePropRecord::strMemo},
        {"strYear", &FilePropRecord::strYear},
        {"strMonth", &FilePropRecord::strMonth},
        {"strDay", &FilePropRecord::strDay},
        {"strImageType", &FilePropRecord::strImageType},
        {"nXPelsPerMeter", &FilePropRecord::nXPelsPerMeter},
        {"nYPelsPerMeter", &FilePropRecord::nYPelsPerMeter},
        {"nWidth", &FilePropRecord::nWidth},
        {"nHeight", &FilePropRecord::nHeight},
        {"dwPictureWidth", &FilePropRecord::dwPictureWidth},
        {"dwPictureHeight", &FilePropRecord::dwPictureHeight},
        {"strCategoryType", &FilePropRecord::strCategoryType},
        {"strModYear", &FilePropRecord::strModYear},
        {"strModMonth", &FilePropRecord::strModMonth},
        {"strModDay", &FilePropRecord::strModDay},
    },
};

// The count must equal the number of rows. Extra rows do not compile, but a count that is too high
// leaves rows with a null name, which the name comparison in Apply and the indexing in Encode
// cannot handle.
constexpr FieldTable<FolderPropRecord, 8> kFolderFields = {
    "folder record",
    {
        {"strPath", &FolderPropRecord::strPath},
        {"strTitle", &FolderPropRecord::strTitle},
        {"strAuthor", &FolderPropRecord::strAuthor},
        {"strKeywords", &FolderPropRecord::strKeywords},
        {"strMemo", &FolderPropRecord::strMemo},
        {"strYear", &FolderPropRecord::strYear},
        {"strMonth", &FolderPropRecord::strMonth},
        {"strDay", &FolderPropRecord::strDay},
    },
};

template <typename T>
T Number(const nlohmann::json& value, const std::string& name) {
    // A number written with a fraction is refused even when it is whole: 3 passes, 3.0 does not.
    if (!value.is_number_integer()) {
        throw std::invalid_argument("record member " + name + " must be a whole number");
    }
    const auto outOfRange = [&] {
        return std::invalid_argument("record member " + name + " is out of range (" +
                                     value.dump() + "; " +
                                     std::to_string(std::numeric_limits<T>::min()) + " to " +
                                     std::to_string(std::numeric_limits<T>::max()) + ")");
    };
    // A number above the signed 64-bit range is held unsigned; read as signed it would wrap.
    if (value.is_number_unsigned()) {
        const auto u = value.get<uint64_t>();
        // For example, 3000000000 fits a uint32_t field but is refused for an int32_t one, whose
        // largest value is 2147483647. The cast below is reached only by values that fit.
        if (u > static_cast<uint64_t>(std::numeric_limits<T>::max())) {
            throw outOfRange();
        }
        return static_cast<T>(u);
    }
    const auto n = value.get<int64_t>();
    // Negative numbers arrive here. For a uint32_t field the lower limit is 0, so -1 is refused
    // instead of becoming 4294967295. Both limits of the 32-bit types used here fit in int64_t, so
    // the comparison is exact.
    if (n < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
        n > static_cast<int64_t>(std::numeric_limits<T>::max())) {
        throw outOfRange();
    }
    return static_cast<T>(n);
}

template <typename Record, size_t N>
void Apply(const FieldTable<Record, N>& table, const nlohmann::json& object, Record& record) {
    if (!object.is_object()) {
        throw std::invalid_argument("the record must be a JSON object");
    }
    // Changes go into a copy that replaces the record only after the last member has passed. A
    // fault in a later member throws before that, so the caller never sees a half-applied record.
    // Fields the object does not name keep their values through the copy.
    Record result = record;
    for (const auto& [name, value] : object.items()) {
        const Field<Record>* field = nullptr;
        for (const Field<Record>& f : table.fields) {
            if (name == f.name) {
                field = &f;
            }
        }
        // The handles hDib and pImage have no row, so an object that still carries them is refused
        // here; RecordOfInput removes them from a report first.
        if (field == nullptr) {
            throw std::invalid_argument(std::string("the ") + table.noun + " has no field " + name);
        }
        if (const auto* s = std::get_if<typename Field<Record>::Text>(&field->member)) {
            // A JSON null is not a string and is refused; an empty string is what clears a text
            // field.
            if (!value.is_string()) {
                throw std::invalid_argument("record member " + name + " must be a string");
            }
            result.*(*s) = CString(win32::Widen(value.template get<std::string>()));
        } else if (const auto* i = std::get_if<typename Field<Record>::Signed>(&field->member)) {
            result.*(*i) = Number<int32_t>(value, name);
        } else if (const auto* u = std::get_if<typename Field<Record>::Unsigned>(&field->member)) {
            // The three branches cover the variant's three alternatives. A fourth kind of member
            // would need a branch here and in Encode, or it would be skipped without an error.
            result.*(*u) = Number<uint32_t>(value, name);
        }
    }
    record = result;
}

// The result is an ordered_json because a plain json object would sort the members by name and
// lose the table's order.
template <typename Record, size_t N>
nlohmann::ordered_json Encode(const FieldTable<Record, N>& table, const Record& record) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const Field<Record>& f : table.fields) {
        if (const auto* s = std::get_if<typename Field<Record>::Text>(&f.member)) {
            out[f.name] = win32::Narrow((record.*(*s)).Str());
        } else if (const auto* i = std::get_if<typename Field<Record>::Signed>(&f.member)) {
            out[f.name] = record.*(*i);
        } else if (const auto* u = std::get_if<typename Field<Record>::Unsigned>(&f.member)) {
            out[f.name] = record.*(*u);
        }
    }
    return out;
}

}  // namespace

void ApplyJson(const nlohmann::json& object, FilePropRecord& record) {
    Apply(kDocumentFields, object, record);
}

void ApplyJson(const nlohmann::json& object, FolderPropRecord& record) {
    Apply(kFolderFields, object, record);
}

nlohmann::ordered_json ToJson(const FilePropRecord& record) {
    nlohmann::ordered_json out = Encode(kDocumentFields, record);
    // Only the size is reported, not the pixels: a bitmap of 640 by 480 gives {"width": 640,
    // "height": 480}. The handle must still point to a live bitmap, since it is read here.
    if (record.hDib != nullptr) {
        out["hDib"] = {{"width", record.hDib->width}, {"height", record.hDib->height}};
    } else {
        out["hDib"] = nullptr;
    }
    // Written as null even when the record holds an image, so this member does not show whether
    // one was set.
    out["pImage"] = nullptr;
    return out;
}

nlohmann::ordered_json ToJson(const FolderPropRecord& record) {
    return Encode(kFolderFields, record);
}
