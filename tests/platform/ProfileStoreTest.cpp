// Profile files on disk: no reader sees half a file, concurrent writers lose nothing, a failed
// write leaves the old file, and the cache follows changes made behind its back.
#include "platform/win32/ProfileStore.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/SideBySide.h"
#include "support/TempDir.h"
#include "platform/win32/LastError.h"
#include "platform/win32/Profile.h"

namespace {

constexpr uid_t kNobody = 65534;

// Runs body in a child process and returns its exit status (-1 when it did not exit).
int RunInChild(const std::function<int()>& body) {
    // The child works on a copy of the process, so dropped rights, a lowered limit or an ignored
    // signal do not reach the tests that run later.
    const pid_t pid = fork();
    if (pid == 0) {
        // _exit leaves out the exit handlers and the flushing of stdio buffers copied from the
        // parent. A gtest failure recorded in the child would be lost with it, so bodies report
        // through their return value.
        _exit(body());
    }
    int status = 0;
    // A failed fork has to be sorted out first: waitpid with -1 would wait for any child. A child
    // killed by a signal also ends up as -1.
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

// Permissions bind root only after it gives up its rights; a child does that for good.
bool DropRoot() {
    if (geteuid() != 0) {
        return true;
    }
    // The user id goes last, since without root the process may no longer change its groups.
    return setgroups(0, nullptr) == 0 && setgid(kNobody) == 0 && setuid(kNobody) == 0;
}

std::wstring ReadValue(const std::wstring& file, const wchar_t* section, const wchar_t* key) {
    // Twice the longest value that the tests write, so nothing read here is cut short; the default
    // text tells a missing key from an empty one.
    std::wstring buffer(200000, L'\0');
    const DWORD length = GetPrivateProfileStringW(section, key, L"<missing>", buffer.data(),
                                                  static_cast<DWORD>(buffer.size()), file.c_str());
    buffer.resize(length);
    return buffer;
}

// Temporary files of the writer have names that begin with a dot, so a hit means that one was left
// behind.
bool HasHiddenFiles(const TempDir& dir) {
    for (const std::string& name : dir.Names()) {
        if (name.front() == '.') {
            return true;
        }
    }
    return false;
}

TEST(ProfileStore, ReaderNeverSeesAPartialFile) {
    TempDir dir;
    const std::wstring file = dir.WidePath("big.ini");
    // The two values differ in letter and in length, so a cut or mixed file matches neither of the
    // two snapshots taken below.
    const std::wstring longValue(100000, L'a');
    const std::wstring shortValue(30000, L'b');
    ASSERT_TRUE(WritePrivateProfileStringW(L"S", L"k", longValue.c_str(), file.c_str()));
    const std::string longFile = *dir.Read("big.ini");
    ASSERT_TRUE(WritePrivateProfileStringW(L"S", L"k", shortValue.c_str(), file.c_str()));
    const std::string shortFile = *dir.Read("big.ini");

    std::atomic<bool> isWriting{true};
    std::thread writer([&] {
        for (int i = 0; i < 60; ++i) {
            // The file holds the short value at the start, so beginning with the long one makes
            // each of the 60 writes a real change.
            const std::wstring& value = i % 2 == 0 ? longValue : shortValue;
            EXPECT_TRUE(WritePrivateProfileStringW(L"S", L"k", value.c_str(), file.c_str()));
        }
        isWriting = false;
    });
    int torn = 0;
    int reads = 0;
    while (isWriting) {
        const std::optional<std::string> bytes = dir.Read("big.ini");
        // An absent file counts as torn too: the old file has to stay in place until the new one
        // takes over.
        torn += !bytes || (*bytes != longFile && *bytes != shortFile);
        const std::wstring value = ReadValue(file, L"S", L"k");
        torn += value != longValue && value != shortValue;
        ++reads;
    }
    writer.join();
    EXPECT_EQ(torn, 0) << "of " << reads << " reads";
    EXPECT_FALSE(HasHiddenFiles(dir));
}

TEST(ProfileStore, WritersInSeveralProcessesLoseNothing) {
    TempDir dir;
    const std::wstring file = dir.WidePath("shared.ini");
    constexpr int kProcesses = 4;
    constexpr int kKeysEach = 25;
    EXPECT_TRUE(RunSideBySide(kProcesses, [&](int p) {
        int failures = 0;
        for (int k = 0; k < kKeysEach; ++k) {
            const std::wstring key = L"p" + std::to_wstring(p) + L"k" + std::to_wstring(k);
            // All processes edit the same section, so a writer that saved what it had read before
            // another's write would drop that other's key. The names, such as p2k7, do not
            // collide, so all 100 must survive.
            failures += !WritePrivateProfileStringW(L"S", key.c_str(), L"v", file.c_str());
        }
        return failures == 0 ? 0 : 1;
    }));
    int lost = 0;
    for (int p = 0; p < kProcesses; ++p) {
        for (int k = 0; k < kKeysEach; ++k) {
            const std::wstring key = L"p" + std::to_wstring(p) + L"k" + std::to_wstring(k);
            lost += ReadValue(file, L"S", key.c_str()) != L"v";
        }
    }
    EXPECT_EQ(lost, 0);
    EXPECT_FALSE(HasHiddenFiles(dir));
}

struct FailedWriteCase {
    const char* name;
    mode_t folderMode;
    mode_t fileMode;
    rlim_t sizeLimit;  // RLIM_INFINITY, or a cap that makes the write fail as a full disk would
    bool keepsRights = false;  // the writer stays root, whom permissions do not bind
};

// Both rows with a read-only file have an open folder, where replacing the file by a rename would
// be allowed; the refusal has to come from the file's own mode, even for root.
const FailedWriteCase kFailedWrites[] = {
    {"read-only folder", 0555, 0644, RLIM_INFINITY},
    {"read-only file", 0777, 0444, RLIM_INFINITY},
    {"read-only file, written by root", 0777, 0444, RLIM_INFINITY, true},
    {"disk full", 0700, 0644, 4096},
};

TEST(ProfileStore, FailedWriteLeavesTheOldFile) {
    const std::string before = "; keep me\n[S]\nk=old\n";
    // Larger than the 4096 bytes that the last row allows, so that write cannot fit.
    const std::wstring bigValue(10000, L'x');
    for (const FailedWriteCase& row : kFailedWrites) {
        SCOPED_TRACE(row.name);
        TempDir dir;
        dir.Write("a.ini", before);
        const std::wstring file = dir.WidePath("a.ini");
        ASSERT_EQ(chmod(dir.Path("a.ini").c_str(), row.fileMode), 0);
        ASSERT_EQ(chmod(dir.Path().c_str(), row.folderMode), 0);
        const bool isLimited = row.sizeLimit != RLIM_INFINITY;
        const int result = RunInChild([&] {
            // This row keeps its user: the folder's mode 0700 would shut out kNobody, and the
            // write would fail for the wrong reason.
            if (isLimited) {
                // Past the limit write() fails with EFBIG instead of killing the process.
                signal(SIGXFSZ, SIG_IGN);
                const rlimit limit{row.sizeLimit, row.sizeLimit};
                if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
                    return 2;
                }
            } else if (!row.keepsRights && !DropRoot()) {
                return 2;
            }
            // The sense is inverted: 0 stands for the refusal that each row expects.
            return WritePrivateProfileStringW(L"S", L"k", bigValue.c_str(), file.c_str()) ? 1 : 0;
        });
        EXPECT_EQ(result, 0) << "1: the write claimed success; 2: the child could not set up";
        // Gives the folder its write right back, without which a user other than root could not
        // delete its files.
        chmod(dir.Path().c_str(), 0700);
        EXPECT_EQ(dir.Read("a.ini"), before);
        EXPECT_FALSE(HasHiddenFiles(dir));
        EXPECT_EQ(ReadValue(file, L"S", L"k"), L"old");
    }
}

// A settings file that is no regular file, or too large, reads as missing at once (a FIFO
// without a writer must not block) and is not written; nothing is left beside it.
TEST(ProfileStore, OnlyRegularFilesOfBoundedSizeAreSettings) {
    const struct {
        const char* name;
        std::function<void(const std::string&)> make;
        DWORD writeError;
    } rows[] = {
        {"FIFO", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); },
         ERROR_BAD_FILE_TYPE},
        {"folder", [](const std::string& p) { ASSERT_EQ(mkdir(p.c_str(), 0755), 0); },
         ERROR_BAD_FILE_TYPE},
        {"device", [](const std::string& p) { ASSERT_EQ(symlink("/dev/zero", p.c_str()), 0); },
         ERROR_BAD_FILE_TYPE},
        {"larger than the bound",
         [](const std::string& p) {
             const int fd = open(p.c_str(), O_WRONLY | O_CREAT, 0644);
             ASSERT_GE(fd, 0);
             // ftruncate only sets the length, so the file exceeds the bound by one byte with no
             // data written.
             ASSERT_EQ(ftruncate(fd, win32::ProfileStore::kMaxBytes + 1), 0);
             close(fd);
         },
         ERROR_FILE_TOO_LARGE},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TempDir dir;
        // An ASSERT that fails inside make leaves only that lambda; the rest of the row still
        // runs.
        row.make(dir.Path("a.ini"));
        const std::wstring file = dir.WidePath("a.ini");
        EXPECT_EQ(ReadValue(file, L"S", L"k"), L"<missing>");
        EXPECT_FALSE(WritePrivateProfileStringW(L"S", L"k", L"v", file.c_str()));
        // Asked right after the write, before another call can replace the error.
        EXPECT_EQ(GetLastError(), row.writeError);
        EXPECT_EQ(dir.Names(), std::vector<std::string>{"a.ini"});
    }
}

// Temporaries of this file that no writer holds are removed by the next writer; one that a
// living writer holds, another file's, and the user's own files stay; no lock file is made.
TEST(ProfileStore, WriterRemovesStaleTemporariesOfItsOwnKind) {
    TempDir dir;
    for (const char* name :
         {"a.ini", ".a.ini.424242.0.tmp", ".a.ini.1.7.tmp", ".b.ini.5.0.tmp", "a.ini.lock"}) {
        dir.Write(name, "x");
    }
    const int held = open(dir.Path(".a.ini.1.7.tmp").c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    // flock ties the lock to this open file, not to the process, so a writer that opens the
    // temporary anew finds it locked although both run in the same process. The descriptor has to
    // stay open until the write is over.
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    EXPECT_TRUE(WritePrivateProfileStringW(L"S", L"k", L"v", dir.WidePath("a.ini").c_str()));
    close(held);
    EXPECT_EQ(dir.Names(),
              (std::vector<std::string>{".a.ini.1.7.tmp", ".b.ini.5.0.tmp", "a.ini", "a.ini.lock"}));
}

void SetModified(const std::string& path, timespec when) {
    // Access and modification time get the same value, to the nanosecond, so a test can give a new
    // file the exact time of the old one.
    const timespec times[2] = {when, when};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

timespec SecondsAgo(int seconds) {
    timespec now = {};
    clock_gettime(CLOCK_REALTIME, &now);
    now.tv_sec -= seconds;
    return now;
}

struct ExternalChangeCase {
    const char* name;
    bool isSettled;  // the file was last changed long before it was read, else just now by us
    std::function<void(const TempDir&, timespec)> change;  // gets the file's modification time
};

const ExternalChangeCase kExternalChanges[] = {
    {"replaced by rename within the clock tick of our own write: same size and time", false,
     [](const TempDir& dir, timespec modified) {
         // As many bytes as the first write made with k=1, so neither size nor modification time
         // gives the change away; the rename does bring in another inode.
         dir.Write("new.ini", "[A]\r\nk=2\r\n");
         SetModified(dir.Path("new.ini"), modified);
         ASSERT_EQ(rename(dir.Path("new.ini").c_str(), dir.Path("a.ini").c_str()), 0);
     }},
    {"rewritten in place within the clock tick of our own write, size changed", false,
     [](const TempDir& dir, timespec modified) {
         // The added blank makes the file one byte longer, and reading trims it, so the value is
         // still 2.
         dir.Write("a.ini", "[A]\r\nk=2 \r\n");
         SetModified(dir.Path("a.ini"), modified);
     }},
    {"settled file rewritten in place, time 1 ns later", true,
     [](const TempDir& dir, timespec modified) {
         dir.Write("a.ini", "[A]\r\nk=2\r\n");
         ++modified.tv_nsec;
         SetModified(dir.Path("a.ini"), modified);
     }},
    {"settled file replaced by rename, same size and time", true,
     [](const TempDir& dir, timespec modified) {
         dir.Write("new.ini", "[A]\r\nk=2\r\n");
         SetModified(dir.Path("new.ini"), modified);
         ASSERT_EQ(rename(dir.Path("new.ini").c_str(), dir.Path("a.ini").c_str()), 0);
     }},
    {"deleted", true,
     [](const TempDir& dir, timespec) { ASSERT_EQ(unlink(dir.Path("a.ini").c_str()), 0); }},
};

TEST(ProfileStore, CacheNoticesExternalChanges) {
    for (const ExternalChangeCase& row : kExternalChanges) {
        SCOPED_TRACE(row.name);
        TempDir dir;
        const std::wstring file = dir.WidePath("a.ini");
        ASSERT_TRUE(WritePrivateProfileStringW(L"A", L"k", L"1", file.c_str()));
        // A settled file gets a time a minute back; otherwise the time of our own write is picked
        // up, which the change then puts on its new content.
        timespec modified = SecondsAgo(60);
        if (row.isSettled) {
            SetModified(dir.Path("a.ini"), modified);
        } else {
            struct stat status = {};
            ASSERT_EQ(stat(dir.Path("a.ini").c_str(), &status), 0);
            modified = status.st_mtim;
        }
        ASSERT_EQ(ReadValue(file, L"A", L"k"), L"1");
        // The first read can fill the cache and the second be answered from it, so the change
        // below meets a warm cache.
        ASSERT_EQ(ReadValue(file, L"A", L"k"), L"1");

        row.change(dir, modified);
        const std::optional<std::string> now = dir.Read("a.ini");
        // The file itself decides: each change that leaves one writes the value 2, and a deleted
        // file gives the default.
        EXPECT_EQ(ReadValue(file, L"A", L"k"), now ? L"2" : L"<missing>");
    }
}

}  // namespace
