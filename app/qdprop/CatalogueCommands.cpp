#include "CatalogueCommands.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iostream>
#include <nlohmann/json.hpp>

#include "CatalogueSession.h"
#include "DocumentRecord.h"
#include "ToolError.h"
#include "ToolProfile.h"
#include "platform/win32/DriveNamespace.h"
#include "platform/win32/FileApi.h"
#include "siblings/hostkit/CatalogueKey.h"
#include "siblings/hostkit/Hostkit.h"
#include "siblings/hostkit/MemoFile.h"

namespace {

std::string DisplayPath(const std::string& key) {
    return win32::Narrow(CatalogueDisplayPath(key));
}

// The stored title, else the last part of the path.
std::string TitleOf(const CatalogueRecord& record) {
    if (const auto it = record.fields.find("strTitle"); it != record.fields.end()) {
        return it->second.value;
    }
    const std::string path = DisplayPath(record.key);
    const size_t sep = path.find_last_of("\\/");
    return sep == std::string::npos || sep + 1 == path.size() ? path : path.substr(sep + 1);
}

std::string IsoTime(int64_t ms) {
    const time_t seconds = static_cast<time_t>(ms / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

nlohmann::ordered_json FieldsJson(const CatalogueRecord& record) {
    nlohmann::ordered_json fields = nlohmann::ordered_json::object();
    for (const auto& [name, field] : record.fields) {
        fields[name] = FieldValueJson(name, field.value);
    }
    return fields;
}

// The record of a command-line path; BadInput when the catalogue has none.
CatalogueRecord RecordOf(const Catalogue* catalogue, const std::string& path) {
    const std::string key = CatalogueKeyOfArgument(DrivePathOf(path));
    std::optional<CatalogueRecord> record;
    if (catalogue != nullptr) {
        try {
            record = catalogue->Find(key);
        } catch (const CatalogueError& e) {
            throw BadInput(e.what());
        }
    }
    if (!record) {
        throw BadInput("the catalogue has no record of " + path);
    }
    return *record;
}

bool Exists(const std::string& linuxPath) {
    return !linuxPath.empty() && access(linuxPath.c_str(), F_OK) == 0;
}

std::string LinuxPathOf(const std::wstring& drivePath) {
    return win32::DriveNamespace::Instance().Resolve(drivePath).value_or("");
}

}  // namespace

int RunCatalogueList(const std::string& profile, bool json) {
    OpenProfile(profile);
    const std::unique_ptr<Catalogue> catalogue = OpenProfileCatalogue(false);
    if (!catalogue) {
        return 0;
    }
    try {
        catalogue->ForEach([json](const CatalogueRecord& record) {
            if (json) {
                nlohmann::ordered_json line;
                line["path"] = DisplayPath(record.key);
                line["kind"] = RecordKindName(record.kind);
                line["title"] = TitleOf(record);
                line["fields"] = FieldsJson(record);
                line["changed"] = IsoTime(record.changedAt);
                std::cout << line.dump() << "\n";
                return;
            }
            std::cout << nlohmann::json(DisplayPath(record.key)).dump() << " "
                      << RecordKindName(record.kind) << " " << nlohmann::json(TitleOf(record)).dump();
            for (const auto& field : record.fields) {
                std::cout << " " << field.first;
            }
            std::cout << "\n";
        });
    } catch (const CatalogueError& e) {
        throw BadInput(e.what());
    }
    std::cout << std::flush;
    return 0;
}

int RunCatalogueShow(const std::string& profile, const std::string& path) {
    OpenProfile(profile);
    const std::unique_ptr<Catalogue> catalogue = OpenProfileCatalogue(false);
    std::cout << FieldsJson(RecordOf(catalogue.get(), path)).dump(2) << "\n";
    return 0;
}

int RunCatalogueForget(const std::string& profile, const std::string& path) {
    OpenProfile(profile);
    const std::unique_ptr<Catalogue> catalogue = OpenProfileCatalogue(false);
    const CatalogueRecord record = RecordOf(catalogue.get(), path);
    if (!catalogue->Forget(record.key)) {  // another run forgot it meanwhile
        throw BadInput("the catalogue has no record of " + path + " any more");
    }
    std::cout << "forgot " << DisplayPath(record.key) << "\n";
    return 0;
}

int RunCatalogueMove(const std::string& profile, const std::string& oldPath, const std::string& newPath) {
    OpenProfile(profile);
    const std::wstring oldDrive = DrivePathOf(oldPath);
    const std::wstring newDrive = DrivePathOf(newPath);
    const std::string newKey = CatalogueKeyOfArgument(newDrive);
    const bool server = QDC_IsFileInServer(newDrive.c_str()) != 0;
    const DWORD attributes = GetFileAttributesW(newDrive.c_str());
    if (!server && attributes == INVALID_FILE_ATTRIBUTES) {
        throw BadInput("no such file or folder: " + newPath + " (move the file first)");
    }
    const std::unique_ptr<Catalogue> catalogue = OpenProfileCatalogue(true);
    std::optional<CatalogueRecord> record;
    try {
        record = catalogue->Find(CatalogueKeyOfArgument(oldDrive));
    } catch (const CatalogueError& e) {
        throw BadInput(e.what());
    }
    if (const auto taken = catalogue->Find(newKey); taken && taken->key == newKey &&
                                                    (!record || record->key != newKey)) {
        throw BadInput("the catalogue already has a record of " + newPath + ": forget it first");
    }
    const RecordKind kind = record                                     ? record->kind
                            : (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? RecordKind::Folder
                                                                         : RecordKind::Document;
    if (record && record->key == newKey) {
        throw BadInput(oldPath + " and " + newPath + " are the same " + RecordKindName(kind));
    }
    if (record && kind == RecordKind::Folder && newKey.rfind(record->key + "/", 0) == 0) {
        throw BadInput("a folder cannot move into itself: " + newPath + " lies in " + oldPath);
    }
    if (!server && ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) != (kind == RecordKind::Folder)) {
        throw BadInput("the catalogue keeps " + oldPath + " as a " + RecordKindName(kind) +
                       ", and " + newPath + " is none");
    }
    // A document's memo follows it: from the file named for it to the one the new path names.
    std::wstring oldMemo;
    std::wstring newMemo;
    if (kind == RecordKind::Document && !server) {
        oldMemo = record && !record->memoFile.empty() ? win32::Widen(record->memoFile)
                                                      : StoredMemoFileByRule(oldDrive);
        newMemo = MemoFileByRule(newDrive);
    }
    const std::string oldMemoFile = LinuxPathOf(oldMemo);
    const std::string newMemoFile = LinuxPathOf(newMemo);
    const bool hasMemo = Exists(oldMemoFile);
    if (!record && !hasMemo) {
        throw BadInput("the catalogue has no record of " + oldPath + ", and it has no voice memo");
    }
    if (hasMemo && Exists(newMemoFile)) {
        throw BadInput(newPath + " already has a voice memo: " + newMemoFile);
    }
    // The memo gets its new name beside the old one inside the catalogue's transaction and
    // loses the old one only after the commit, so a run killed at any moment leaves the memo
    // under the name the stored record finds. Across file systems it can only be renamed.
    bool linked = false;
    const auto nameMemo = [&] {
        if (link(oldMemoFile.c_str(), newMemoFile.c_str()) == 0) {
            linked = true;
        } else if (errno != EXDEV || std::rename(oldMemoFile.c_str(), newMemoFile.c_str()) != 0) {
            throw std::runtime_error("cannot rename the voice memo " + oldMemoFile + " to " +
                                     newMemoFile + ": " + std::strerror(errno) + "; nothing changed");
        }
    };
    const auto step = [&] {
        if (hasMemo) {
            nameMemo();
        }
    };
    const auto undo = [&] {
        if (hasMemo && linked) {
            unlink(newMemoFile.c_str());
        } else if (hasMemo) {
            std::rename(newMemoFile.c_str(), oldMemoFile.c_str());
        }
    };
    size_t contents = 0;
    try {
        if (record) {
            contents = catalogue->Move(record->key, newKey, kind, win32::Narrow(newMemo), step, undo);
        } else {
            catalogue->Adopt(newKey, win32::Narrow(newMemo), step, undo);
        }
    } catch (const CatalogueError& e) {
        throw std::runtime_error(e.what());
    }
    if (linked) {
        unlink(oldMemoFile.c_str());
    }
    std::cout << "moved " << (record ? DisplayPath(record->key) : oldPath) << " to "
              << DisplayPath(newKey) << (hasMemo ? " with its voice memo" : "");
    if (contents > 0) {
        std::cout << " with the records of " << contents
                  << (contents == 1 ? " document or folder" : " documents and folders") << " in it";
    }
    std::cout << "\n";
    return 0;
}
