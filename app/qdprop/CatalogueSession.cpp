/*
 * Carries one document's or folder's catalogue record through a run and writes the run's edits
 * back under a per-field revision check. The constructor loads the record, StoredFields hands out
 * its values, SetLoaded fixes the baseline, and Store sends the differences from that baseline,
 * each with the revision it was loaded at. Conflicts keeps what was refused in m_conflicts, and
 * StoreYoursAfterAll sends that again with fresh revisions. So SetLoaded has to come before Store
 * or WouldConflict, and StoreYoursAfterAll after a Store. A CatalogueError becomes BadInput while
 * opening or loading and StoreFailed while storing; WouldConflict swallows its own.
 */
#include "CatalogueSession.h"

#include <cstring>
#include <iostream>

#include "ToolError.h"
#include "platform/win32/DriveNamespace.h"
#include "siblings/hostkit/CatalogueKey.h"
#include "siblings/hostkit/HostProfile.h"
#include "siblings/hostkit/MemoFile.h"

namespace {

// These lists decide what a session reads and writes, and in which order changes go out. strTitle
// is not a document field here, so an edited document title is not among the changes sent.
constexpr const char* kDocumentFields[] = {"strAuthor", "strKeywords", "strMemo", "strYear",
                                           "strMonth", "strDay", "strCategoryType"};
// Added to a document's fields only for a server document without a local copy.
constexpr const char* kServerFacts[] = {"nHeight", "strModYear", "strModMonth", "strModDay"};
constexpr const char* kFolderFields[] = {"strTitle", "strAuthor", "strKeywords", "strMemo",
                                         "strYear", "strMonth", "strDay"};

// Goes by the name's prefix alone: nHeight is numeric, while strYear is text although it holds
// digits. A new field's prefix therefore decides its JSON type.
bool IsNumeric(const std::string& name) {
    return name.rfind("n", 0) == 0 || name.rfind("dw", 0) == 0;
}

// A string is taken bare, since dump() would put quotes into the stored text; a number such as
// 1080 becomes "1080", which FieldValueJson parses back.
std::string FieldText(const nlohmann::json& value) {
    return value.is_string() ? value.get<std::string>() : value.dump();
}

// The date texts are numbers that the pages write back as "%.4d" / "%.2d": "3" and "03" are the
// same month, and an OK that only wrote it in that form changed nothing.
bool IsDateField(const std::string& name) {
    for (const char* part : {"Year", "Month", "Day"}) {
        // The length test comes first so that the subtraction below cannot wrap for a short name.
        // It also demands a prefix: strYear and strModYear match, a bare "Year" does not.
        if (name.size() > std::strlen(part) &&
            name.compare(name.size() - std::strlen(part), std::string::npos, part) == 0) {
            return true;
        }
    }
    return false;
}

bool SameValue(const std::string& name, const nlohmann::json& a, const nlohmann::json& b) {
    if (a == b) {
        return true;
    }
    if (!IsDateField(name) || !a.is_string() || !b.is_string()) {
        return false;
    }
    const std::string x = a.get<std::string>();
    const std::string y = b.get<std::string>();
    const auto isNumber = [](const std::string& t) {
        // At most nine digits, so std::stol cannot overflow even where long has 32 bits. Empty
        // text is no number: clearing a month that held "0" still counts as a change.
        return !t.empty() && t.size() < 10 && t.find_first_not_of("0123456789") == std::string::npos;
    };
    return isNumber(x) && isNumber(y) && std::stol(x) == std::stol(y);
}

nlohmann::ordered_json NotStoredJson(const std::vector<FieldChange>& changes) {
    nlohmann::ordered_json notStored = nlohmann::ordered_json::array();
    for (const FieldChange& c : changes) {
        notStored.push_back({{"field", c.name}, {"yours", FieldValueJson(c.name, c.value)}});
    }
    return notStored;
}

// ConflictReason compares against these same words, so the two must change together. None means
// the record itself is still the one loaded and only the field's value differs, hence "changed".
const char* ReasonName(RecordChange change) {
    switch (change) {
        case RecordChange::None:
            return "changed";
        case RecordChange::Forgotten:
            return "forgotten";
        case RecordChange::Replaced:
            return "replaced";
        case RecordChange::Moved:
            return "moved";
    }
    return "changed";
}

}  // namespace

std::vector<std::string> CatalogueFieldsOf(RecordKind kind, bool serverWithoutCopy) {
    std::vector<std::string> fields;
    switch (kind) {
        case RecordKind::Document:
            fields.assign(std::begin(kDocumentFields), std::end(kDocumentFields));
            if (serverWithoutCopy) {
                fields.insert(fields.end(), std::begin(kServerFacts), std::end(kServerFacts));
            }
            break;
        case RecordKind::Folder:
            fields.assign(std::begin(kFolderFields), std::end(kFolderFields));
            break;
    }
    return fields;
}

nlohmann::json FieldValueJson(const std::string& name, const std::string& text) {
    if (IsNumeric(name)) {
        // Stored by this program from a whole number; anything else is shown as it is.
        const nlohmann::json number = nlohmann::json::parse(text, nullptr, false);
        if (number.is_number_integer()) {
            return number;
        }
    }
    return text;
}

// Location and timeout come from the current host profile, so a command opens its profile before
// it gets here.
std::unique_ptr<Catalogue> OpenProfileCatalogue(bool create) {
    const HostProfile& profile = HostProfile::Current();
    CatalogueOptions options;
    options.create = create;
    options.busyTimeoutMs = profile.CatalogueBusyTimeoutMs();
    try {
        return Catalogue::Open(profile.CatalogueLocation(), options);
    } catch (const CatalogueError& e) {
        throw BadInput(e.what());
    }
}

std::string CatalogueKeyOfArgument(const std::wstring& drivePath) {
    const std::optional<std::string> key = CatalogueKeyOf(drivePath);
    if (!key) {
        throw BadInput("no such place: " + win32::Narrow(drivePath));
    }
    return *key;
}

CatalogueSession::CatalogueSession(const std::wstring& path, RecordKind kind, bool serverWithoutCopy)
    : m_catalogue(OpenProfileCatalogue(true)),
      m_key(CatalogueKeyOfArgument(path)),
      m_kind(kind),
      m_fields(CatalogueFieldsOf(kind, serverWithoutCopy)) {
    try {
        m_record = m_catalogue->Find(m_key);
    } catch (const CatalogueError& e) {
        throw BadInput(e.what());
    }
    // The two kinds keep different field lists, so a record of the other kind is refused before
    // any field is read from it or stored into it.
    if (m_record && m_record->kind != kind) {
        throw BadInput("the catalogue " + m_catalogue->Location() + " keeps " + win32::Narrow(path) +
                       " as a " + RecordKindName(m_record->kind) + ": use qdprop " +
                       RecordKindName(m_record->kind) + ", or qdprop catalogue forget it first");
    }
    if (m_record) {
        m_key = m_record->key;  // found without regard to case: store under the key it has
    }
}

CatalogueSession::~CatalogueSession() = default;

nlohmann::json CatalogueSession::StoredFields() const {
    nlohmann::json fields = nlohmann::json::object();
    if (!m_record) {
        return fields;
    }
    for (const std::string& name : m_fields) {
        // A field the record lacks is left out rather than given as empty, so the file's own fact
        // for it stays in place when the result is laid over the record.
        if (const auto it = m_record->fields.find(name); it != m_record->fields.end()) {
            fields[name] = FieldValueJson(name, it->second.value);
        }
    }
    return fields;
}

// Looks only at the kept fields that `record` contains; a missing one counts as unchanged, not as
// cleared. The loaded record must hold each of those fields too, because operator[] on a const
// object does not allow a missing key.
std::vector<FieldChange> CatalogueSession::ChangesOf(const nlohmann::ordered_json& record) const {
    std::vector<FieldChange> changes;
    for (const std::string& name : m_fields) {
        if (!record.contains(name) || SameValue(name, record[name], m_loaded[name])) {
            continue;
        }
        // Revision 0 stands for a field that had no stored value when loaded. A field loaded at
        // revision 4 goes out with 4, which lets the merge see that another run has stored it
        // since.
        FieldChange change{name, 0, FieldText(record[name])};
        if (m_record) {
            if (const auto it = m_record->fields.find(name); it != m_record->fields.end()) {
                change.loadedRevision = it->second.revision;
            }
        }
        changes.push_back(change);
    }
    return changes;
}

StoreOutcome CatalogueSession::StoreChanges(const std::vector<FieldChange>& changes,
                                            const std::string& memo, std::optional<int64_t> loadedId) {
    try {
        return m_catalogue->Store(m_key, m_kind, changes, memo, loadedId);
    } catch (const CatalogueError& e) {
        throw StoreFailed(e.what(), NotStoredJson(changes));
    }
}

nlohmann::ordered_json CatalogueSession::Conflicts(const StoreOutcome& outcome) {
    // Replaced on each store, even by an empty list, so a later StoreYoursAfterAll deals with the
    // latest refusals only.
    m_conflicts = outcome.conflicts;
    nlohmann::ordered_json conflicts = nlohmann::ordered_json::array();
    const std::string path = DisplayPath();
    for (const FieldConflict& c : outcome.conflicts) {
        nlohmann::ordered_json conflict = {{"field", c.name}, {"reason", ReasonName(outcome.record)}};
        // ConflictReason reads movedTo whenever the reason is "moved", so it has to be set here.
        if (outcome.record == RecordChange::Moved) {
            conflict["movedTo"] = win32::Narrow(CatalogueDisplayPath(outcome.movedTo));
        }
        // Null when the catalogue has no value for the field; ConflictReason then leaves out the
        // "kept" part.
        conflict["stored"] = c.stored ? FieldValueJson(c.name, *c.stored) : nlohmann::json();
        conflict["yours"] = FieldValueJson(c.name, c.yours);
        std::cerr << "qdprop: conflict: " << c.name << " of " << path << " not stored: "
                  << nlohmann::json(c.yours).dump() << " (" << ConflictReason(conflict) << ")\n";
        conflicts.push_back(conflict);
    }
    return conflicts;
}

std::string CatalogueSession::DisplayPath() const { return win32::Narrow(CatalogueDisplayPath(m_key)); }

nlohmann::ordered_json CatalogueSession::Store(const nlohmann::ordered_json& record,
                                               const std::wstring& memoFile) {
    // Only a memo that is there is named: naming the file of this run's path while the memo
    // lives under another path's name would hide that memo from every path.
    const std::string memo = m_kind == RecordKind::Document && MemoFileExists(memoFile)
                                 ? win32::Narrow(memoFile)
                                 : std::string();
    // The catalogue is called even when no field changed, as there may still be a memo to name.
    // The id is empty when the run found no record. m_record and m_loaded stay as loaded, so a
    // second Store would be judged by the same old revisions.
    return Conflicts(
        StoreChanges(ChangesOf(record), memo, m_record ? std::optional(m_record->id) : std::nullopt));
}

// A forecast only: it repeats the merge rule on a fresh read without holding anything, so another
// run can still store between this answer and Store.
bool CatalogueSession::WouldConflict(const nlohmann::ordered_json& record) const {
    const std::vector<FieldChange> changes = ChangesOf(record);
    if (changes.empty()) {
        return false;
    }
    std::optional<CatalogueRecord> now;
    try {
        now = m_catalogue->Find(m_key);
    } catch (const CatalogueError&) {
        return false;  // the store itself will say what is wrong
    }
    // Compares ids because a path can be forgotten and then get a new record: the key is found
    // again, but it is not the record this run loaded.
    if (m_record && (!now || now->id != m_record->id)) {
        return true;  // forgotten, replaced or moved since loaded
    }
    for (const FieldChange& c : changes) {
        std::optional<StoredField> current;
        if (now) {
            if (const auto it = now->fields.find(c.name); it != now->fields.end()) {
                current = it->second;
            }
        }
        if (MergeField(c.loadedRevision, current, c.value) == MergeOutcome::Conflict) {
            return true;
        }
    }
    return false;
}

nlohmann::ordered_json CatalogueSession::StoreYoursAfterAll() {
    std::vector<FieldChange> changes;
    for (const FieldConflict& c : m_conflicts) {
        // The 0 stays for a field the present record does not have. Otherwise it is replaced
        // below: loaded at 4 and refused because another run stored 5, the value now goes out with
        // 5.
        changes.push_back({c.name, 0, c.yours});
    }
    std::optional<CatalogueRecord> now;
    try {
        now = m_catalogue->Find(m_key);
    } catch (const CatalogueError& e) {
        throw StoreFailed(e.what(), NotStoredJson(changes));
    }
    // Loaded "now" (the record the path has now, or none): the rule then lets this run's value
    // through unless yet another run stores in between.
    for (FieldChange& change : changes) {
        if (now) {
            if (const auto it = now->fields.find(change.name); it != now->fields.end()) {
                change.loadedRevision = it->second.revision;
            }
        }
    }
    // No memo is named here. The store goes by m_key, so after a move the values go to the old
    // path, not to the record that moved away.
    return Conflicts(StoreChanges(changes, std::string(), now ? std::optional(now->id) : std::nullopt));
}

std::string ConflictReason(const nlohmann::json& conflict) {
    const std::string reason = conflict.value("reason", "changed");
    // "stored" must be present, if only as null, since the object is const. dump() keeps the
    // quotes around a text, so an empty kept value still shows as "".
    const std::string kept =
        conflict["stored"].is_null() ? std::string() : "; kept " + conflict["stored"].dump();
    if (reason == "forgotten") {
        return "another run forgot the record";
    }
    if (reason == "replaced") {
        return "another run forgot the record, and the path has another one now" + kept;
    }
    if (reason == "moved") {
        return "another run moved the record to " + conflict["movedTo"].get<std::string>();
    }
    return "another run changed it" + kept;
}
