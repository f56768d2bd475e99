// The host's catalogue: one key per file however it is reached, the conflict rule, the schema's
// migration, and the memo file the host services answer from it; what both catalogues do, as
// one table of tests run against an SQLite file and a database on the tests' own server.
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <atomic>
#include <thread>
#include <vector>
#include <fstream>
#include <set>

#include "platform/win32/DriveNamespace.h"
#include "siblings/hostkit/Catalogue.h"
#include "siblings/hostkit/CatalogueKey.h"
#include "siblings/hostkit/CatalogueSchema.h"
#include "siblings/hostkit/CatalogueStamp.h"
#include "siblings/hostkit/HostProfile.h"
#include "siblings/hostkit/Hostkit.h"
#include "support/CatalogueBackends.h"
#include "support/TestProfile.h"

namespace {

std::unique_ptr<Catalogue> OpenCatalogue(const std::string& file) {
    return Catalogue::Open(file, CatalogueOptions{});
}

class CatalogueBackendTest : public testing::TestWithParam<Backend> {
protected:
    void SetUp() override { SKIP_WITHOUT_SERVER(GetParam()); }
    // A new, empty catalogue of the row's kind.
    std::string NewLocation() const { return NewCatalogueLocation(GetParam(), m_dir); }
    // Makes a new catalogue of the row's kind the profile's.
    void UseInProfile(const TestProfile& profile) const {
        profile.SetHostValue(L"Host", L"Catalogue", win32::Widen(NewLocation()).c_str());
    }
    TempDir m_dir;
};

INSTANTIATE_TEST_SUITE_P(Both, CatalogueBackendTest, testing::Values(Backend::Sqlite, Backend::Postgres),
                         BackendName);

std::wstring ZPath(const std::string& linux) {
    std::wstring z = L"Z:" + win32::Widen(linux);
    std::replace(z.begin(), z.end(), L'/', L'\\');
    return z;
}

TEST(CatalogueKey, OneKeyForOneFileHoweverItIsReached) {
    TestProfile profile;
    const std::string file = profile.WriteFile("Docs/Scan.jpg", "x");
    const std::string key = *CatalogueKeyOf(L"C:\\Docs\\Scan.jpg");
    EXPECT_EQ(key, std::filesystem::weakly_canonical(file).string());
    struct Row {
        const char* name;
        std::wstring path;
    };
    const Row same[] = {
        {"other letter case", L"c:\\DOCS\\scan.JPG"},
        {"forward slashes", L"C:/Docs/Scan.jpg"},
        {"its Z: path", ZPath(file)},
        {"its Linux path", win32::Widen(file)},
        {"through . and ..", L"C:\\Docs\\.\\..\\Docs\\Scan.jpg"},
    };
    for (const Row& row : same) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(CatalogueKeyOf(row.path), key);
    }
    // A symbolic link to the folder reaches the same file.
    std::filesystem::create_directory_symlink(profile.LinuxPath("Docs"), profile.LinuxPath("Link"));
    EXPECT_EQ(CatalogueKeyOf(L"C:\\Link\\scan.jpg"), key);
    // Server paths are keys of their own; a place that is none has no key.
    EXPECT_EQ(CatalogueKeyOf(L"srv/a/b.jpg"), "srv/a/b.jpg");
    EXPECT_EQ(CatalogueKeyOf(L"Q:\\nowhere.jpg"), std::nullopt);
    EXPECT_EQ(CatalogueKeyOf(L"relative.jpg"), std::nullopt);
    EXPECT_EQ(CatalogueDisplayPath(key), L"C:\\Docs\\Scan.jpg");
}

// Another letter case finds a record only for a path that names no file as written, as the
// drive namespace matches names: "note.txt" beside "Note.txt" is a document of its own.
TEST_P(CatalogueBackendTest, AnotherLetterCaseIsTheSameDocumentOnlyWhereNoFileHasThatName) {
    TestProfile profile;
    UseInProfile(profile);
    profile.WriteFile("Docs/Note.txt", "one");
    const auto catalogue = OpenCatalogue(HostProfile::Current().CatalogueLocation());
    catalogue->Store(*CatalogueKeyOf(L"C:\\Docs\\Note.txt"), RecordKind::Document,
                     {{"strMemo", 0, "of Note"}}, "", std::nullopt);
    const std::string gone = profile.LinuxPath("Docs") + "/NOTE.TXT";
    ASSERT_TRUE(catalogue->Find(gone));  // the file moved in letter case, or is gone
    profile.WriteFile("Docs/note.txt", "two");
    EXPECT_FALSE(catalogue->Find(*CatalogueKeyOf(L"C:\\Docs\\note.txt")));
    EXPECT_TRUE(catalogue->Find(gone));
}

TEST(FieldMerge, StoresOnlyWhatNobodyChangedSince) {
    struct Row {
        const char* name;
        int64_t loaded;
        std::optional<StoredField> current;
        const char* value;
        MergeOutcome outcome;
    };
    const Row rows[] = {
        {"new field", 0, std::nullopt, "Ann", MergeOutcome::Store},
        {"unchanged since loaded", 3, StoredField{"Ann", 3}, "Bob", MergeOutcome::Store},
        {"another run stored it first", 0, StoredField{"Cy", 1}, "Bob", MergeOutcome::Conflict},
        {"another run changed it", 3, StoredField{"Cy", 4}, "Bob", MergeOutcome::Conflict},
        {"both stored the same value", 3, StoredField{"Bob", 4}, "Bob", MergeOutcome::Unchanged},
        {"forgotten since loaded", 3, std::nullopt, "Bob", MergeOutcome::Conflict},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(MergeField(row.loaded, row.current, row.value), row.outcome);
    }
}

// Two runs load the same record, then store one after the other.
TEST_P(CatalogueBackendTest, ConcurrentRunsKeepDifferentFieldsAndReportTheSameField) {
    const std::string file = NewLocation();
    const auto seed = OpenCatalogue(file);
    seed->Store("/d/a.jpg", RecordKind::Document, {{"strAuthor", 0, "Ann"}, {"strMemo", 0, "m"}}, "",
                std::nullopt);
    struct Change {
        const char* field;
        const char* value;
    };
    struct Row {
        const char* name;
        Change first;
        Change second;
        const char* author;    // stored afterwards
        const char* keywords;  // stored afterwards ("" none)
        size_t conflicts;      // of the second run
    };
    const Row rows[] = {
        {"different fields", {"strAuthor", "Bob"}, {"strKeywords", "red"}, "Bob", "red", 0},
        {"the same field", {"strAuthor", "Bob"}, {"strAuthor", "Cy"}, "Bob", "", 1},
        {"the same field, the same value", {"strAuthor", "Bob"}, {"strAuthor", "Bob"}, "Bob", "", 0},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string key = "/d/" + std::to_string(n++) + ".jpg";
        seed->Store(key, RecordKind::Document, {{"strAuthor", 0, "Ann"}}, "", std::nullopt);
        const auto one = OpenCatalogue(file);
        const auto two = OpenCatalogue(file);
        const CatalogueRecord loadedOne = *one->Find(key);
        const CatalogueRecord loadedTwo = *two->Find(key);
        const auto revision = [](const CatalogueRecord& r, const char* field) {
            const auto it = r.fields.find(field);
            return it == r.fields.end() ? int64_t{0} : it->second.revision;
        };
        one->Store(key, RecordKind::Document,
                   {{row.first.field, revision(loadedOne, row.first.field), row.first.value}}, "",
                   loadedOne.id);
        const StoreOutcome outcome = two->Store(
            key, RecordKind::Document,
            {{row.second.field, revision(loadedTwo, row.second.field), row.second.value}}, "",
            loadedTwo.id);
        ASSERT_EQ(outcome.conflicts.size(), row.conflicts);
        if (row.conflicts > 0) {
            EXPECT_EQ(outcome.conflicts[0].stored, "Bob");
            EXPECT_EQ(outcome.conflicts[0].yours, "Cy");
        }
        const CatalogueRecord after = *seed->Find(key);
        EXPECT_EQ(after.fields.at("strAuthor").value, row.author);
        EXPECT_EQ(after.fields.count("strKeywords") ? after.fields.at("strKeywords").value : "",
                  row.keywords);
    }
}

// A catalogue made by the first version, with a folder's record in it.
void MakeVersion1(Backend backend, const std::string& location) {
    switch (backend) {
        case Backend::Sqlite: {
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(location.c_str(), &db), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(db, CatalogueSchemaSteps()[0], nullptr, nullptr, nullptr), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(db,
                                   "PRAGMA user_version = 1;"
                                   "INSERT INTO records VALUES (7, 'folder', '/d', '/d', 5);"
                                   "INSERT INTO fields VALUES (7, 'strTitle', 'Old', 2, 5);",
                                   nullptr, nullptr, nullptr),
                      SQLITE_OK);
            sqlite3_close(db);
            return;
        }
        case Backend::Postgres:
            // A local path's record is the person's on this machine: the tests' user's.
            ASSERT_EQ(ServerSql(location, std::string(CatalogueServerSchemaSteps()[0]) +
                                              "UPDATE qdprop_schema SET version = 1;"
                                              "INSERT INTO qdprop_records(id, kind, path, path_nocase, "
                                              "owner, changed_at) OVERRIDING SYSTEM VALUE VALUES (7, "
                                              "'folder', '/d', '/d', session_user || '@' || '" +
                                              TestHostName() + "', 5);"
                                              "INSERT INTO qdprop_fields VALUES (7, 'strTitle', 'Old', 2, 5);"),
                      "");
            return;
    }
}

TEST_P(CatalogueBackendTest, MigratesAVersion1CatalogueKeepingItsRecords) {
    const std::string file = NewLocation();
    MakeVersion1(GetParam(), file);

    const auto catalogue = OpenCatalogue(file);
    const std::optional<CatalogueRecord> record = catalogue->Find("/D");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->kind, RecordKind::Folder);
    EXPECT_EQ(record->fields.at("strTitle").value, "Old");
    EXPECT_EQ(record->fields.at("strTitle").revision, 2);
    EXPECT_EQ(record->memoFile, "");
    EXPECT_EQ(record->id, 7);
    catalogue->Move("/d", "/e", RecordKind::Folder, "C:\\m.wav", [] {}, [] {});
    EXPECT_EQ(catalogue->Find("/e")->memoFile, "C:\\m.wav");
    EXPECT_EQ(catalogue->Find("/e")->fields.at("strTitle").value, "Old");
    // An id is never given again: a record made after one was forgotten is another record.
    ASSERT_TRUE(catalogue->Forget("/e"));
    catalogue->Store("/d", RecordKind::Folder, {{"strTitle", 0, "New"}}, "", std::nullopt);
    EXPECT_NE(catalogue->Find("/d")->id, 7);
    catalogue->Store("/e", RecordKind::Folder, {{"strTitle", 0, "x"}}, "", std::nullopt);
    // A record gone since it was found (another run forgot it): no rename, no success.
    bool renamed = false;
    EXPECT_THROW(catalogue->Move("/gone", "/f", RecordKind::Folder, "", [&] { renamed = true; }, [] {}),
                 CatalogueError);
    EXPECT_FALSE(renamed);
    EXPECT_FALSE(catalogue->Find("/f"));
    const auto none = [] {};
    EXPECT_THROW(catalogue->Move("/e", "/e/in", RecordKind::Folder, "", none, none),
                 CatalogueError);
    EXPECT_TRUE(catalogue->Find("/e"));
}

// First runs at once on a new file: one makes the catalogue, the others wait for it and use it,
// none takes the catalogue being made for another program's.
TEST(Catalogue, ConcurrentFirstOpensMakeOneCatalogueAllUse) {
    constexpr int kRuns = 8;
    TempDir dir;
    for (int round = 0; round < 8; ++round) {
        const std::string file = dir.Path("catalogue-" + std::to_string(round) + ".db");
        std::atomic<int> ready{0};
        std::vector<std::string> errors(kRuns);
        std::vector<std::thread> runs;
        for (int i = 0; i < kRuns; ++i) {
            runs.emplace_back([&, i] {
                ++ready;
                while (ready < kRuns) {
                    std::this_thread::yield();
                }
                try {
                    // Eight durable commits queue up here; on a busy disk that outlasts the
                    // default wait, and how long it takes is not what this test is about.
                    CatalogueOptions patient;
                    patient.busyTimeoutMs = 120000;
                    Catalogue::Open(file, patient)
                        ->Store("/d/" + std::to_string(i), RecordKind::Document,
                                {{"strAuthor", 0, "Ann"}}, "", std::nullopt);
                } catch (const CatalogueError& e) {
                    errors[i] = e.what();
                }
            });
        }
        for (std::thread& run : runs) {
            run.join();
        }
        for (int i = 0; i < kRuns; ++i) {
            EXPECT_EQ(errors[i], "") << "round " << round << ", run " << i;
        }
        size_t records = 0;
        OpenCatalogue(file)->ForEach([&](const CatalogueRecord&) { ++records; });
        EXPECT_EQ(records, size_t{kRuns}) << "round " << round;
    }
}

// A document moved outside the host with a voice memo but no record: the record is made.
TEST_P(CatalogueBackendTest, AdoptMakesADocumentRecordOnlyUnderAFreeKey) {
    const auto catalogue = OpenCatalogue(NewLocation());
    bool stepped = false;
    catalogue->Adopt("/docs/b.pdf", "C:\\m.wav", [&] { stepped = true; }, [] {});
    EXPECT_TRUE(stepped);
    const std::optional<CatalogueRecord> record = catalogue->Find("/docs/b.pdf");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->kind, RecordKind::Document);
    EXPECT_EQ(record->memoFile, "C:\\m.wav");
    EXPECT_TRUE(record->fields.empty());

    stepped = false;
    EXPECT_THROW(catalogue->Adopt("/docs/b.pdf", "C:\\n.wav", [&] { stepped = true; }, [] {}),
                 CatalogueError);
    EXPECT_FALSE(stepped);
    EXPECT_EQ(catalogue->Find("/docs/b.pdf")->memoFile, "C:\\m.wav");
}

TEST(Catalogue, AFolderThatIsNotThereIsNamedAsSuch) {
    TempDir dir;
    const std::string file = dir.Path("gone/catalogue.db");
    try {
        OpenCatalogue(file);
        ADD_FAILURE() << "opened";
    } catch (const CatalogueError& e) {
        EXPECT_EQ(std::string(e.what()), "the folder of the catalogue " + file +
                                             " does not exist: make it, or name another file "
                                             "with [Host] Catalogue in host.ini");
    }
}

// What lies beside the catalogue in place of its stamp is read without blocking and is no
// stamp: a FIFO there neither hangs the open nor spares the catalogue its whole check.
TEST(Catalogue, AFifoInPlaceOfTheStampIsNoStamp) {
    TempDir dir;
    const std::string file = dir.Path("catalogue.db");
    OpenCatalogue(file).reset();
    ASSERT_TRUE(IsCatalogueStamped(file));
    std::filesystem::remove(file + "-checked");
    ASSERT_EQ(mkfifo((file + "-checked").c_str(), 0600), 0);
    EXPECT_FALSE(IsCatalogueStamped(file));
    EXPECT_NE(OpenCatalogue(file), nullptr);
}

TEST_P(CatalogueBackendTest, MemoFileFollowsTheRecordWhateverPathAsks) {
    TestProfile profile;
    UseInProfile(profile);
    const std::string file = profile.WriteFile("Docs/a.pdf", "x");
    wchar_t byRule[kQdcBufferSize] = {};
    QDC_DBGetPropertyInfo(L"C:\\Docs\\a.pdf", kQdcPropertyVoiceMemo, byRule, kQdcBufferSize);
    // Before the catalogue knows the document, each path has the name the rule gives it.
    wchar_t other[kQdcBufferSize] = {};
    QDC_DBGetPropertyInfo(ZPath(file).c_str(), kQdcPropertyVoiceMemo, other, kQdcBufferSize);
    EXPECT_STRNE(other, byRule);
    OpenCatalogue(HostProfile::Current().CatalogueLocation())
        ->Store(*CatalogueKeyOf(L"C:\\Docs\\a.pdf"), RecordKind::Document, {}, win32::Narrow(byRule),
                std::nullopt);
    QDC_DBGetPropertyInfo(ZPath(file).c_str(), kQdcPropertyVoiceMemo, other, kQdcBufferSize);
    EXPECT_STREQ(other, byRule);
}

// Keys compare byte by byte whatever the database's collation: upper case before lower case,
// " " before ".".
TEST_P(CatalogueBackendTest, ListsInKeyOrderWithFieldsAndForgets) {
    const auto catalogue = OpenCatalogue(NewLocation());
    for (const char* key : {"/d/a.jpg", "srv/x.pdf", "/d/B.jpg", "/d/a b.jpg"}) {
        catalogue->Store(key, RecordKind::Document, {{"strMemo", 0, key}, {"strAuthor", 0, "Ann"}}, "",
                         std::nullopt);
    }
    catalogue->Store("/d", RecordKind::Folder, {{"strTitle", 0, "D"}}, "", std::nullopt);
    std::vector<std::string> keys;
    catalogue->ForEach([&](const CatalogueRecord& record) {
        keys.push_back(record.key + (record.kind == RecordKind::Folder ? " folder" : ""));
        EXPECT_EQ(record.fields.size(), record.kind == RecordKind::Folder ? 1U : 2U) << record.key;
        EXPECT_GT(record.changedAt, 0);
    });
    EXPECT_EQ(keys, (std::vector<std::string>{"/d folder", "/d/B.jpg", "/d/a b.jpg", "/d/a.jpg", "srv/x.pdf"}));
    EXPECT_TRUE(catalogue->Forget("/d/B.jpg"));
    EXPECT_FALSE(catalogue->Forget("/d/B.jpg"));
    EXPECT_FALSE(catalogue->Find("/d/B.jpg"));
    EXPECT_EQ(catalogue->Find("/d/a.jpg")->fields.at("strMemo").value, "/d/a.jpg");
}

// One process's stores into one document, each from what it loaded just before; writes the
// revision each store it won had loaded, one a line, to `wins`. Returns the number of conflicts
// reported, or 255 when a store failed.
int StoreLoop(const std::string& location, const std::string& key, const std::string& field, int stores,
              const std::string& wins) {
    try {
        const auto catalogue = OpenCatalogue(location);
        std::ofstream won(wins);
        int conflicts = 0;
        for (int i = 0; i < stores; ++i) {
            const std::optional<CatalogueRecord> record = catalogue->Find(key);
            int64_t revision = 0;
            if (record && record->fields.count(field) != 0) {
                revision = record->fields.at(field).revision;
            }
            const std::string value = std::to_string(getpid()) + "-" + std::to_string(i);
            const StoreOutcome outcome =
                catalogue->Store(key, RecordKind::Document, {{field, revision, value}}, "",
                                 record ? std::optional(record->id) : std::nullopt);
            conflicts += static_cast<int>(outcome.conflicts.size());
            if (!outcome.stored.empty()) {
                won << revision << "\n";
            }
        }
        return won.flush() ? conflicts : 255;
    } catch (const std::exception&) {
        return 255;
    }
}

// 8 processes x 100 stores into one document at once. To different fields, none is lost. To
// the same field, a store wins only over the revision it loaded, so no two wins loaded the same
// one (else the later overwrote the earlier unseen), and every other store is a conflict.
TEST_P(CatalogueBackendTest, EightProcessesAtOnceLoseNoStore) {
    constexpr int kProcesses = 8;
    constexpr int kStores = 100;
    const std::string location = NewLocation();
    OpenCatalogue(location).reset();  // the schema, before the processes race for the records
    for (const bool sameField : {false, true}) {
        SCOPED_TRACE(sameField ? "the same field" : "different fields");
        const std::string key = sameField ? "srv/same.pdf" : "srv/different.pdf";
        std::vector<pid_t> children;
        for (int p = 0; p < kProcesses; ++p) {
            const std::string field = sameField ? "strAuthor" : "field" + std::to_string(p);
            const std::string wins = m_dir.Path("wins" + std::to_string(p));
            const pid_t pid = fork();
            if (pid == 0) {
                _exit(StoreLoop(location, key, field, kStores, wins));
            }
            children.push_back(pid);
        }
        int conflicts = 0;
        for (const pid_t pid : children) {
            int status = 0;
            ASSERT_EQ(waitpid(pid, &status, 0), pid);
            ASSERT_TRUE(WIFEXITED(status));
            ASSERT_LE(WEXITSTATUS(status), kStores) << "a store failed";
            conflicts += WEXITSTATUS(status);
        }
        const CatalogueRecord record = *OpenCatalogue(location)->Find(key);
        if (!sameField) {
            EXPECT_EQ(conflicts, 0);
            for (int p = 0; p < kProcesses; ++p) {
                EXPECT_EQ(record.fields.at("field" + std::to_string(p)).revision, kStores) << p;
            }
            continue;
        }
        std::set<int64_t> loaded;
        size_t wins = 0;
        for (int p = 0; p < kProcesses; ++p) {
            std::ifstream won(m_dir.Path("wins" + std::to_string(p)));
            for (int64_t revision = 0; won >> revision; ++wins) {
                loaded.insert(revision);
            }
        }
        EXPECT_EQ(loaded.size(), wins) << "two stores won over the same revision";
        EXPECT_EQ(record.fields.at("strAuthor").revision, static_cast<int64_t>(wins));
        EXPECT_EQ(static_cast<int>(wins) + conflicts, kProcesses * kStores);
    }
}

}  // namespace
