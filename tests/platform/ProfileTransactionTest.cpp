// A step on one profile file: calls served from one copy, one write at the end or none, and
// read-count / write-entry / write-count sequences of two processes that lose nothing.
#include "platform/win32/ProfileTransaction.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/win32/LastError.h"
#include "platform/win32/Profile.h"
#include "support/SideBySide.h"
#include "support/TempDir.h"

namespace {

// An absent key comes back as "<missing>", so the tests can tell it from a key with an empty
// value. The buffer holds 255 characters and the terminator.
std::wstring Read(const std::wstring& file, const wchar_t* section, const wchar_t* key) {
    wchar_t buffer[256] = {};
    GetPrivateProfileStringW(section, key, L"<missing>", buffer, 256, file.c_str());
    return buffer;
}

// An absent key reads as 0, so the first append to a new file takes entry 0 and stores a count of
// 1.
int ReadInt(const std::wstring& file, const wchar_t* key) {
    return static_cast<int>(GetPrivateProfileIntW(L"S", key, 0, file.c_str()));
}

// The registry's append: read the count, write the entry, write the count.
void AppendEntry(const std::wstring& file, const std::wstring& value) {
    // The step must open before the count is read. Otherwise both processes could read the same n,
    // say 5, and both write entry 5. There is no Commit call here: leaving the scope is what
    // stores the two writes.
    ProfileTransaction step(file.c_str());
    const int n = ReadInt(file, L"Count");
    WritePrivateProfileStringW(L"S", std::to_wstring(n).c_str(), value.c_str(), file.c_str());
    WritePrivateProfileStringW(L"S", L"Count", std::to_wstring(n + 1).c_str(), file.c_str());
}

TEST(ProfileTransaction, TwoProcessesAppendingLoseNothing) {
    TempDir dir;
    const std::wstring file = dir.WidePath("registry.ini");
    constexpr int kProcesses = 2;
    constexpr int kRounds = 30;
    ASSERT_TRUE(RunSideBySide(kProcesses, [&](int p) {
        for (int r = 0; r < kRounds; ++r) {
            // Each value is used once, from p0r0 to p1r29, so a lost or repeated entry shows up by
            // its text.
            AppendEntry(file, L"p" + std::to_wstring(p) + L"r" + std::to_wstring(r));
        }
        return 0;
    }));
    // 2 processes of 30 rounds give a count of 60 and entries 0 to 59.
    ASSERT_EQ(ReadInt(file, L"Count"), kProcesses * kRounds);
    std::vector<std::wstring> values;
    for (int i = 0; i < kProcesses * kRounds; ++i) {
        values.push_back(Read(file, L"S", std::to_wstring(i).c_str()));
    }
    // std::unique drops only neighbouring duplicates, so the values have to be sorted first.
    std::sort(values.begin(), values.end());
    EXPECT_EQ(std::unique(values.begin(), values.end()), values.end()) << "an entry was overwritten";
    EXPECT_EQ(std::count(values.begin(), values.end(), L"<missing>"), 0);
    // Nothing else may stay in the folder once both processes have ended.
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"registry.ini"});
}

TEST(ProfileTransaction, WritesOnceAtTheEndOrNotAtAll) {
    TempDir dir;
    const std::string before = "[S]\nk=old\n";
    dir.Write("a.ini", before);
    const std::wstring file = dir.WidePath("a.ini");
    {
        ProfileTransaction step(file.c_str());
        ASSERT_TRUE(WritePrivateProfileStringW(L"S", L"k", L"new", file.c_str()));
        ASSERT_TRUE(WritePrivateProfileStringW(L"T", L"x", L"1", file.c_str()));
        EXPECT_EQ(Read(file, L"S", L"k"), L"new") << "the step reads its own writes";
        // dir.Read looks at the file itself, while Read above goes through the profile calls and
        // sees the pending writes.
        EXPECT_EQ(dir.Read("a.ini"), before) << "nothing on disk before the end";
        {
            ProfileTransaction inner(file.c_str());
            EXPECT_TRUE(WritePrivateProfileStringW(L"T", L"y", L"2", file.c_str()));
            // The inner Commit succeeds, yet the next check finds the file unchanged: only the
            // outer Commit writes.
            EXPECT_TRUE(inner.Commit());
        }
        EXPECT_EQ(dir.Read("a.ini"), before) << "an inner scope joins the outer one";
        EXPECT_TRUE(step.Commit());
    }
    EXPECT_EQ(dir.Read("a.ini"), "[S]\nk=new\n[T]\nx=1\ny=2\n");

    // A refused write spoils the step: the writes before it are not stored either.
    {
        ProfileTransaction step(file.c_str());
        ASSERT_TRUE(WritePrivateProfileStringW(L"S", L"k", L"lost", file.c_str()));
        // The line break in the key name makes this write fail, and Commit then reports the same
        // error code.
        EXPECT_FALSE(WritePrivateProfileStringW(L"S", L"bad\nkey", L"v", file.c_str()));
        EXPECT_FALSE(step.Commit());
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    }
    EXPECT_EQ(Read(file, L"S", L"k"), L"new");

    // A process killed inside a step leaves the file as it was.
    const pid_t pid = fork();
    if (pid == 0) {
        ProfileTransaction step(file.c_str());
        WritePrivateProfileStringW(L"S", L"k", L"killed", file.c_str());
        // SIGKILL ends the child with no destructors run, so the step gets no chance to store its
        // write. The _exit after it would keep the child out of the parent's test code and its
        // TempDir cleanup.
        raise(SIGKILL);
        _exit(0);
    }
    int status = 0;
    // Waiting makes sure the child is dead before the file is checked.
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_EQ(Read(file, L"S", L"k"), L"new");
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"a.ini"});
}

}  // namespace
