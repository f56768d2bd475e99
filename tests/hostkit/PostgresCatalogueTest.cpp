// The catalogue on a PostgreSQL server, what only a server has: URIs that would carry a secret,
// the server's faults named with what to do, the records a workgroup shares and those that stay
// a person's, a lock held past the time-out, a connection cut off during a store, and the server
// restarted under an open catalogue.
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <chrono>
#include <future>
#include <thread>

#include "siblings/hostkit/Catalogue.h"
#include "support/CatalogueBackends.h"
#include "support/ToolRun.h"

namespace {

CatalogueOptions WaitingMs(int ms) {
    CatalogueOptions options;
    options.busyTimeoutMs = ms;
    return options;
}

// What Open says of the catalogue; empty when it opened.
std::string OpenError(const std::string& uri, const CatalogueOptions& options = WaitingMs(300)) {
    try {
        Catalogue::Open(uri, options);
    } catch (const CatalogueError& e) {
        return e.what();
    }
    return "";
}

// A login role of the tests' server, made once for this test program.
std::string Role(const std::string& name) {
    const std::string role = "qdtest_" + std::to_string(getpid()) + "_" + name;
    EXPECT_EQ(ServerSql("postgresql:///postgres?host=" + *TestServerFolder() + "&user=postgres",
                        "CREATE ROLE " + role + " LOGIN"),
              "");
    return role;
}

TEST(PostgresCatalogue, AUriWithAPasswordIsRefusedAndNoMessageShowsIt) {
    const struct {
        const char* name;
        const char* uri;
        const char* says;
    } rows[] = {
        {"in the user part", "postgresql://ann:s3cret@db.example/qdprop", "carries a password"},
        {"as a setting", "postgresql:///qdprop?host=/run/postgresql&password=s3cret", "carries a password"},
        {"the key's passphrase", "postgres://db.example/qdprop?sslmode=verify-full&sslpassword=s3cret",
         "carries a password"},
        {"in a URI libpq cannot read", "postgresql://ann:s3cret@[::1/qdprop",
         "is not a connection URI that libpq reads"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string error = OpenError(row.uri);
        EXPECT_NE(error.find(row.says), std::string::npos) << error;
        EXPECT_EQ(error.find("s3cret"), std::string::npos) << error;
    }
    const std::string error = OpenError(rows[0].uri);
    for (const char* where : {"~/.pgpass", "PGPASSFILE", "PGSERVICEFILE", "service=NAME"}) {
        EXPECT_NE(error.find(where), std::string::npos) << where;
    }
}

TEST(PostgresCatalogue, ServerFaultsNameTheServerAndWhatToDo) {
    SKIP_WITHOUT_SERVER(Backend::Postgres);
    const std::string made = NewServerDatabase();
    ASSERT_NE(Catalogue::Open(made, CatalogueOptions{}), nullptr);
    const std::string reader = Role("reader");
    ASSERT_EQ(ServerSql(made, "GRANT SELECT ON qdprop_schema, qdprop_records, qdprop_fields TO " + reader), "");
    const std::string newer = NewServerDatabase();
    ASSERT_NE(Catalogue::Open(newer, CatalogueOptions{}), nullptr);
    ASSERT_EQ(ServerSql(newer, "UPDATE qdprop_schema SET version = 9"), "");
    const std::string folder = *TestServerFolder();
    const struct {
        const char* name;
        std::string uri;
        std::string says;
        const char* todo;
    } rows[] = {
        {"no server at the socket", "postgresql:///qdprop?host=" + folder + "/none",
         "cannot reach the catalogue server postgresql:///qdprop?host=" + folder + "/none (",
         "check that the server runs"},
        {"an unknown user", ServerUriAs(made, "qdtest_nobody"), " refused the login (", "~/.pgpass"},
        {"no such database", "postgresql:///qdtest_none?host=" + folder + "&user=postgres",
         " has no such database (", "ask its administrator to create it"},
        {"a user who may only read", ServerUriAs(made, reader),
         "the database user " + reader + " lacks privileges on the catalogue ", "GRANT SELECT, INSERT"},
        {"a newer schema", newer, " has schema version 9, newer than this program's 3",
         "use a newer qdprop"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string error = OpenError(row.uri);
        EXPECT_NE(error.find(row.says), std::string::npos) << error;
        EXPECT_NE(error.find(row.todo), std::string::npos) << error;
        EXPECT_NE(error.find(row.uri), std::string::npos) << error;
    }
    // Reading is what the reader may do.
    CatalogueOptions read;
    read.write = false;
    read.create = false;
    EXPECT_EQ(OpenError(ServerUriAs(made, reader), read), "");
    EXPECT_EQ(ServerValue(newer, "SELECT version FROM qdprop_schema"), "9");
}

// Two members log in as themselves: a server document's record is one for both; a local
// document's path names a file of one machine, and its record stays its person's.
TEST(PostgresCatalogue, AWorkgroupSharesServerDocumentsAndEachKeepsLocalOnes) {
    SKIP_WITHOUT_SERVER(Backend::Postgres);
    const std::string uri = NewServerDatabase();
    const auto ann = Catalogue::Open(uri, CatalogueOptions{});
    const std::string bobRole = Role("bob");
    ASSERT_EQ(ServerSql(uri, "GRANT SELECT, INSERT, UPDATE, DELETE ON qdprop_schema, qdprop_records, "
                             "qdprop_fields TO " + bobRole), "");
    const auto bob = Catalogue::Open(ServerUriAs(uri, bobRole), CatalogueOptions{});
    ASSERT_NE(bob, nullptr);
    ann->Store("srv/docs/plan.pdf", RecordKind::Document, {{"strAuthor", 0, "Ann"}}, "", std::nullopt);
    ann->Store("/home/docs/plan.pdf", RecordKind::Document, {{"strAuthor", 0, "Ann"}}, "", std::nullopt);
    const std::optional<CatalogueRecord> shared = bob->Find("srv/docs/plan.pdf");
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->fields.at("strAuthor").value, "Ann");
    EXPECT_FALSE(bob->Find("/home/docs/plan.pdf"));
    // Bob's own record of the same local path, and the same conflict rule on the shared one.
    bob->Store("/home/docs/plan.pdf", RecordKind::Document, {{"strAuthor", 0, "Bob"}}, "", std::nullopt);
    EXPECT_EQ(ann->Find("/home/docs/plan.pdf")->fields.at("strAuthor").value, "Ann");
    EXPECT_EQ(bob->Store("srv/docs/plan.pdf", RecordKind::Document, {{"strAuthor", 0, "Bob"}}, "", std::nullopt)
                  .conflicts.size(),
              1U);
    size_t listed = 0;
    bob->ForEach([&](const CatalogueRecord&) { ++listed; });
    EXPECT_EQ(listed, 2U);
}

// Another session holds the record's row: a store waits for it at most the time-out, then
// fails and stores nothing; a store whose connection is cut off while it waits fails the same
// way, and the next store makes the connection anew.
TEST(PostgresCatalogue, ALockedOrCutOffStoreStoresNothing) {
    SKIP_WITHOUT_SERVER(Backend::Postgres);
    const std::string uri = NewServerDatabase();
    const auto catalogue = Catalogue::Open(uri, WaitingMs(300));
    catalogue->Store("srv/a.pdf", RecordKind::Document, {{"strAuthor", 0, "Ann"}}, "", std::nullopt);
    ServerSession holder(uri);
    ASSERT_EQ(holder.Sql("BEGIN; SELECT * FROM qdprop_records FOR UPDATE"), "");
    const std::vector<FieldChange> changes = {{"strAuthor", 1, "Bob"}, {"strMemo", 0, "m"}};
    try {
        catalogue->Store("srv/a.pdf", RecordKind::Document, changes, "", std::nullopt);
        ADD_FAILURE() << "stored under another's lock";
    } catch (const CatalogueError& e) {
        EXPECT_NE(std::string(e.what()).find(" is locked by another run (waited 300 ms)"), std::string::npos)
            << e.what();
    }

    const auto waiting = Catalogue::Open(uri, WaitingMs(20000));
    std::future<std::string> store = std::async(std::launch::async, [&] {
        try {
            waiting->Store("srv/a.pdf", RecordKind::Document, changes, "", std::nullopt);
        } catch (const CatalogueError& e) {
            return std::string(e.what());
        }
        return std::string();
    });
    std::string pid;
    for (int i = 0; i < 500 && pid.empty(); ++i) {
        pid = holder.Value("SELECT pid FROM pg_stat_activity WHERE application_name = 'qdprop' AND "
                           "wait_event_type = 'Lock' AND datname = current_database()");
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_FALSE(pid.empty()) << "the store never waited";
    ASSERT_EQ(holder.Sql("SELECT pg_terminate_backend(" + pid + ")"), "");
    const std::string error = store.get();
    EXPECT_NE(error.find("the connection to the catalogue server " + uri + " was lost"), std::string::npos)
        << error;
    ASSERT_EQ(holder.Sql("ROLLBACK"), "");
    const CatalogueRecord kept = *catalogue->Find("srv/a.pdf");
    EXPECT_EQ(kept.fields.at("strAuthor").value, "Ann");
    EXPECT_EQ(kept.fields.count("strMemo"), 0U);
    EXPECT_EQ(waiting->Store("srv/a.pdf", RecordKind::Document, changes, "", std::nullopt).stored.size(), 2U);
}

// A server that does not answer (its session stopped): the store gives up after the time-out
// and a second, and ends the session, so that the server rolls back and frees what it held.
TEST(PostgresCatalogue, AServerThatDoesNotAnswerTimesOut) {
    SKIP_WITHOUT_SERVER(Backend::Postgres);
    const std::string uri = NewServerDatabase();
    const auto catalogue = Catalogue::Open(uri, WaitingMs(200));
    const std::string pid = ServerValue(uri, "SELECT pid FROM pg_stat_activity WHERE application_name = 'qdprop' "
                                                      "AND datname = current_database()");
    ASSERT_FALSE(pid.empty());
    ASSERT_EQ(kill(std::stoi(pid), SIGSTOP), 0);
    const auto start = std::chrono::steady_clock::now();
    try {
        catalogue->Store("srv/a.pdf", RecordKind::Document, {{"strAuthor", 0, "Ann"}}, "", std::nullopt);
        ADD_FAILURE() << "stored";
    } catch (const CatalogueError& e) {
        EXPECT_NE(std::string(e.what()).find(" did not answer within 200 ms ([Host] CatalogueBusyTimeout)"),
                  std::string::npos)
            << e.what();
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    kill(std::stoi(pid), SIGCONT);
    EXPECT_FALSE(catalogue->Find("srv/a.pdf"));  // on a connection made anew
}

// A server of its own, restarted and then stopped under an open catalogue.
TEST(PostgresCatalogue, TheServerRestartedUnderARunLosesNothingStored) {
    SKIP_WITHOUT_SERVER(Backend::Postgres);
    TempDir dir;
    const std::string state = dir.Path("server.state");
    const std::string script = std::string(QDPROP_SOURCE_DIR) + "/scripts/pg-server.sh ";
    ASSERT_EQ(Shell(script + "start " + state).status, 0);
    const std::string folder = Shell("cat " + state).out.substr(0, Shell("cat " + state).out.find('\n'));
    const std::string uri = "postgresql:///postgres?host=" + folder + "&user=postgres";
    {
        const auto catalogue = Catalogue::Open(uri, WaitingMs(1000));
        catalogue->Store("srv/a.pdf", RecordKind::Document, {{"strAuthor", 0, "Ann"}}, "", std::nullopt);
        ASSERT_EQ(Shell(script + "restart " + state).status, 0);
        // Cut off by the restart: the next store makes the connection anew.
        catalogue->Store("srv/b.pdf", RecordKind::Document, {{"strAuthor", 0, "Bob"}}, "", std::nullopt);
        ASSERT_EQ(Shell(script + "down " + state).status, 0);
        try {
            catalogue->Store("srv/c.pdf", RecordKind::Document, {{"strAuthor", 0, "Cy"}}, "", std::nullopt);
            ADD_FAILURE() << "stored with no server";
        } catch (const CatalogueError& e) {
            EXPECT_NE(std::string(e.what()).find("catalogue server " + uri), std::string::npos) << e.what();
        }
        ASSERT_EQ(Shell(script + "up " + state).status, 0);
        EXPECT_EQ(catalogue->Find("srv/a.pdf")->fields.at("strAuthor").value, "Ann");
        EXPECT_EQ(catalogue->Find("srv/b.pdf")->fields.at("strAuthor").value, "Bob");
        EXPECT_FALSE(catalogue->Find("srv/c.pdf"));
    }
    Shell(script + "stop " + state);
}

}  // namespace
