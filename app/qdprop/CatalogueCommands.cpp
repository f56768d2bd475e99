#include "CatalogueCommands.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>

#include "CatalogueSession.h"
#include "DocumentRecord.h"
#include "InputFile.h"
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

// The record of a key; none without a catalogue. A catalogue that cannot be read is bad input.
std::optional<CatalogueRecord> FindIn(const Catalogue* catalogue, const std::string& key) {
    if (catalogue == nullptr) {
        return std::nullopt;
    }
    try {
        return catalogue->Find(key);
    } catch (const CatalogueError& e) {
        throw BadInput(e.what());
    }
}

// Whether two names are links of one file.
bool IsLinkOf(const std::string& a, const std::string& b) {
    struct stat x {};
    struct stat y {};
    return !a.empty() && !b.empty() && stat(a.c_str(), &x) == 0 && stat(b.c_str(), &y) == 0 &&
           S_ISREG(x.st_mode) && x.st_dev == y.st_dev && x.st_ino == y.st_ino;
}

// Whether two regular files hold the same bytes.
bool HaveSameBytes(const std::string& a, const std::string& b) {
    std::ifstream x(a, std::ios::binary);
    std::ifstream y(b, std::ios::binary);
    if (!x || !y) {
        return false;
    }
    char bx[65536];
    char by[65536];
    for (;;) {
        x.read(bx, sizeof bx);
        y.read(by, sizeof by);
        if (x.gcount() != y.gcount() || std::memcmp(bx, by, static_cast<size_t>(x.gcount())) != 0) {
            return false;
        }
        if (x.gcount() == 0 || !x || !y) {
            return x.eof() && y.eof() && x.gcount() == y.gcount();
        }
    }
}

// A document's voice memo on its way to the name of the document's new path, inside the
// catalogue's transaction. The new name is made first (a link, or on another file system a
// copy that is flushed and then linked into place), then the old name goes, then the catalogue
// commits: a run killed at any moment leaves either the old state or a new name that the
// retry finishes with, and never an old name beside a committed new one.
struct MemoMove {
    std::wstring oldDrivePath;
    std::wstring newDrivePath;    // what the record names
    std::string oldName;          // their Linux paths
    std::string newName;
    bool resumed = false;         // the new name is there from an interrupted move of this memo
    bool madeNew = false;
    bool removedOld = false;

    void Rename() {
        if (!resumed) {
            MakeName(oldDrivePath, newDrivePath);
            madeNew = true;
        }
        if (Exists(oldName)) {
            if (unlink(oldName.c_str()) != 0) {
                const int error = errno;
                Undo();
                throw std::runtime_error("cannot remove the voice memo's old name " + oldName + ": " +
                                         std::strerror(error) + "; nothing changed");
            }
            removedOld = true;
        }
    }
    // After a commit that failed: the names as they were.
    void Undo() {
        if (removedOld) {
            try {
                MakeName(newDrivePath, oldDrivePath);
            } catch (const std::runtime_error&) {
                return;  // the new name stays the only one: a retry finishes the move
            }
        }
        if (madeNew) {
            unlink(newName.c_str());
        }
    }

private:
    static void MakeName(const std::wstring& from, const std::wstring& to) {
        const std::string source = LinuxPathOf(from);
        const std::string target = LinuxPathOf(to);
        if (link(source.c_str(), target.c_str()) == 0) {
            return;
        }
        const int error = errno;
        if (error == EXDEV && CopyFileW(from.c_str(), to.c_str(), TRUE) != FALSE) {
            return;
        }
        throw std::runtime_error("cannot rename the voice memo " + source + " to " + target + ": " +
                                 (error == EXDEV ? std::string("the copy to the other file system failed")
                                                 : std::strerror(error)) +
                                 "; nothing changed");
    }
};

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
    const std::string oldKey = CatalogueKeyOfArgument(oldDrive);
    const std::string newKey = CatalogueKeyOfArgument(newDrive);
    const bool server = QDC_IsFileInServer(newDrive.c_str()) != 0;
    const DWORD attributes = GetFileAttributesW(newDrive.c_str());
    if (!server && attributes == INVALID_FILE_ATTRIBUTES) {
        throw BadInput("no such file or folder: " + newPath + " (move the file first)");
    }
    if (bool exists = false; !server && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        if (const auto kind = NotARegularFile(LinuxPathOf(newDrive), &exists)) {
            throw BadInput(newPath + " is " + *kind + ", neither a document nor a folder");
        }
    }
    // Opened without making it: a move that is refused leaves no catalogue behind.
    std::unique_ptr<Catalogue> catalogue = OpenProfileCatalogue(false);
    const std::optional<CatalogueRecord> record = FindIn(catalogue.get(), oldKey);
    const std::optional<CatalogueRecord> taken = FindIn(catalogue.get(), newKey);
    const RecordKind kind = record                                     ? record->kind
                            : (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? RecordKind::Folder
                                                                         : RecordKind::Document;
    if (record && record->key == newKey) {
        throw BadInput(oldPath + " and " + newPath + " are the same " + RecordKindName(kind));
    }
    // A document's memo follows it: from the file named for it to the one the new path names.
    MemoMove memo;
    if (kind == RecordKind::Document && !server) {
        memo.oldDrivePath = record && !record->memoFile.empty() ? win32::Widen(record->memoFile)
                                                                : StoredMemoFileByRule(oldDrive);
        memo.newDrivePath = MemoFileByRule(newDrive);
        memo.oldName = LinuxPathOf(memo.oldDrivePath);
        memo.newName = LinuxPathOf(memo.newDrivePath);
    }
    if (!record && taken && taken->key == newKey) {
        // Moved before by a run that was killed before it could remove the memo's old name.
        if (!taken->memoFile.empty() && taken->memoFile == win32::Narrow(memo.newDrivePath) &&
            IsLinkOf(memo.oldName, memo.newName) && unlink(memo.oldName.c_str()) == 0) {
            std::cout << "moved " << oldPath << " to " << DisplayPath(newKey)
                      << " already; removed its voice memo's old name " << memo.oldName << "\n";
            return 0;
        }
        throw BadInput("the catalogue has no record of " + oldPath + "; it has one of " + newPath +
                       " (moved already?)");
    }
    if (taken && taken->key == newKey) {
        throw BadInput("the catalogue already has a record of " + newPath + ": forget it first");
    }
    if (record && kind == RecordKind::Folder && newKey.rfind(record->key + "/", 0) == 0) {
        throw BadInput("a folder cannot move into itself: " + newPath + " lies in " + oldPath);
    }
    if (!server && ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) != (kind == RecordKind::Folder)) {
        throw BadInput("the catalogue keeps " + oldPath + " as a " + RecordKindName(kind) +
                       ", and " + newPath + " is none");
    }
    const bool oldThere = Exists(memo.oldName);
    const bool newThere = Exists(memo.newName);
    // The new name an interrupted move of this memo made: a link or a whole copy of it, or the
    // name left alone once the old one went.
    memo.resumed = newThere && (oldThere ? IsLinkOf(memo.newName, memo.oldName) ||
                                               HaveSameBytes(memo.newName, memo.oldName)
                                         : record.has_value());
    if (newThere && !memo.resumed) {
        throw BadInput(newPath + " already has a voice memo: " + memo.newName);
    }
    const bool hasMemo = oldThere || memo.resumed;
    if (!record && !hasMemo) {
        throw BadInput("the catalogue has no record of " + oldPath + ", and it has no voice memo");
    }
    if (!catalogue) {
        catalogue = OpenProfileCatalogue(true);  // a document with a memo and no record yet
    }
    const auto step = [&] {
        if (hasMemo) {
            memo.Rename();
        }
    };
    const auto undo = [&] { memo.Undo(); };
    size_t contents = 0;
    try {
        if (record) {
            contents = catalogue->Move(record->key, newKey, kind, win32::Narrow(memo.newDrivePath), step, undo);
        } else {
            catalogue->Adopt(newKey, win32::Narrow(memo.newDrivePath), step, undo);
        }
    } catch (const CatalogueError& e) {
        // Another run moved the same record meanwhile: the catalogue already is as asked.
        if (const auto now = FindIn(catalogue.get(), newKey); record && now && now->id == record->id) {
            std::cout << "another run moved " << DisplayPath(record->key) << " to "
                      << DisplayPath(newKey) << " meanwhile: nothing left to do\n";
            return 0;
        }
        throw std::runtime_error(e.what());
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
