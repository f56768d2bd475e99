#include "FolderRecord.h"

#include <stdexcept>

#include "DocumentRecord.h"
#include "platform/win32/DriveNamespace.h"
#include "platform/win32/FileApi.h"
#include "platform/win32/TimeApi.h"
#include "siblings/hostkit/Hostkit.h"

namespace {

using StringField = CString FolderPropRecord::*;

struct Field {
    const char* name;
    StringField member;
};

// In the record's order.
const Field kFields[] = {
    {"strPath", &FolderPropRecord::strPath},     {"strTitle", &FolderPropRecord::strTitle},
    {"strAuthor", &FolderPropRecord::strAuthor}, {"strKeywords", &FolderPropRecord::strKeywords},
    {"strMemo", &FolderPropRecord::strMemo},     {"strYear", &FolderPropRecord::strYear},
    {"strMonth", &FolderPropRecord::strMonth},   {"strDay", &FolderPropRecord::strDay},
};

const Field* FindField(const std::string& name) {
    for (const Field& f : kFields) {
        if (name == f.name) {
            return &f;
        }
    }
    return nullptr;
}

}  // namespace

bool FillFolderRecord(const std::wstring& drivePath, FolderPropRecord& record, std::string* error) {
    std::wstring path = drivePath;
    while (path.size() > 3 && (path.back() == L'\\' || path.back() == L'/')) {
        path.pop_back();
    }
    if (path.size() >= static_cast<size_t>(kQdcBufferSize)) {
        *error = UnreadableFile(path);  // says that the path is too long
        return false;
    }
    WIN32_FIND_DATAW found;
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        *error = "no such folder: " + win32::Narrow(path);
        return false;
    }
    record = FolderPropRecord();
    record.strPath = path;
    record.strTitle = path;
    HANDLE find = FindFirstFileW(path.c_str(), &found);
    if (find != INVALID_HANDLE_VALUE) {
        FindClose(find);
        FILETIME local;
        SYSTEMTIME fields;
        if (FileTimeToLocalFileTime(&found.ftLastWriteTime, &local) &&
            FileTimeToSystemTime(&local, &fields)) {
            record.strYear.Format(L"%d", fields.wYear);
            record.strMonth.Format(L"%d", fields.wMonth);
            record.strDay.Format(L"%d", fields.wDay);
        }
    }
    return true;
}

void ApplyFolderJson(const nlohmann::json& object, FolderPropRecord& record) {
    if (!object.is_object()) {
        throw std::invalid_argument("the record must be a JSON object");
    }
    FolderPropRecord result = record;
    for (const auto& [name, value] : object.items()) {
        const Field* field = FindField(name);
        if (field == nullptr) {
            throw std::invalid_argument("the folder record has no field " + name);
        }
        if (!value.is_string()) {
            throw std::invalid_argument("record member " + name + " must be a string");
        }
        result.*(field->member) = CString(win32::Widen(value.get<std::string>()));
    }
    record = result;
}

nlohmann::ordered_json FolderToJson(const FolderPropRecord& record) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const Field& f : kFields) {
        out[f.name] = win32::Narrow((record.*(f.member)).Str());
    }
    return out;
}
