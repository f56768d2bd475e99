#include "RecordJson.h"

#include <stdexcept>
#include <variant>

#include "platform/win32/DriveNamespace.h"
#include "siblings/imaging/Dib.h"

namespace {

using StringField = CString FilePropRecord::*;
using IntField = int32_t FilePropRecord::*;
using UintField = uint32_t FilePropRecord::*;
using Member = std::variant<StringField, IntField, UintField>;

struct Field {
    const char* name;
    Member member;
};

// In the record's order; the two handles are reported but not set from JSON.
const Field kFields[] = {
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
};

const Field* FindField(const std::string& name) {
    for (const Field& f : kFields) {
        if (name == f.name) {
            return &f;
        }
    }
    return nullptr;
}

template <typename T>
T Number(const nlohmann::json& value, const std::string& name) {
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
        if (u > static_cast<uint64_t>(std::numeric_limits<T>::max())) {
            throw outOfRange();
        }
        return static_cast<T>(u);
    }
    const auto n = value.get<int64_t>();
    if (n < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
        n > static_cast<int64_t>(std::numeric_limits<T>::max())) {
        throw outOfRange();
    }
    return static_cast<T>(n);
}

}  // namespace

void ApplyJson(const nlohmann::json& object, FilePropRecord& record) {
    if (!object.is_object()) {
        throw std::invalid_argument("the record must be a JSON object");
    }
    FilePropRecord result = record;
    for (const auto& [name, value] : object.items()) {
        const Field* field = FindField(name);
        if (field == nullptr) {
            throw std::invalid_argument("the record has no field " + name);
        }
        if (const auto* s = std::get_if<StringField>(&field->member)) {
            if (!value.is_string()) {
                throw std::invalid_argument("record member " + name + " must be a string");
            }
            result.*(*s) = CString(win32::Widen(value.get<std::string>()));
        } else if (const auto* i = std::get_if<IntField>(&field->member)) {
            result.*(*i) = Number<int32_t>(value, name);
        } else if (const auto* u = std::get_if<UintField>(&field->member)) {
            result.*(*u) = Number<uint32_t>(value, name);
        }
    }
    record = result;
}

nlohmann::ordered_json ToJson(const FilePropRecord& record) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const Field& f : kFields) {
        if (const auto* s = std::get_if<StringField>(&f.member)) {
            out[f.name] = win32::Narrow((record.*(*s)).Str());
        } else if (const auto* i = std::get_if<IntField>(&f.member)) {
            out[f.name] = record.*(*i);
        } else if (const auto* u = std::get_if<UintField>(&f.member)) {
            out[f.name] = record.*(*u);
        }
    }
    if (record.hDib != nullptr) {
        out["hDib"] = {{"width", record.hDib->width}, {"height", record.hDib->height}};
    } else {
        out["hDib"] = nullptr;
    }
    out["pImage"] = nullptr;
    return out;
}
