// Reading a path that may name anything: only a regular file opens, and a read stops at its
// bound with the bytes up to it.
#include "platform/win32/RegularFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include <gtest/gtest.h>

#include "support/TempDir.h"

namespace {

TEST(RegularFile, OpensOnlyARegularFile) {
    TempDir dir;
    dir.Write("file", "x");
    ASSERT_EQ(mkfifo(dir.Path("fifo").c_str(), 0600), 0);
    struct Row {
        const char* name;
        std::string path;
        int error;  // 0: opens
    };
    const Row rows[] = {
        {"a regular file", dir.Path("file"), 0},
        {"a folder", dir.Path(), EISDIR},
        {"a FIFO without a writer", dir.Path("fifo"), EINVAL},
        {"a device", "/dev/zero", EINVAL},
        {"nothing", dir.Path("missing"), ENOENT},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        errno = 0;
        const int fd = win32::OpenRegularFile(row.path);
        if (row.error == 0) {
            EXPECT_GE(fd, 0);
        } else {
            EXPECT_EQ(fd, -1);
            EXPECT_EQ(errno, row.error);
        }
        if (fd >= 0) {
            close(fd);
        }
    }
}

TEST(RegularFile, ReadStopsAtTheBound) {
    TempDir dir;
    // Longer than one block of the read, so that the bound falls inside a later block.
    std::string bytes(200000, 'a');
    for (size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>('a' + i % 26);
    }
    dir.Write("file", bytes);
    struct Row {
        const char* name;
        std::string before;  // already in the text
        size_t limit;
        win32::BoundedRead result;
        size_t kept;  // bytes of the file in the text afterwards
    };
    const Row rows[] = {
        {"under the bound", "", 300000, win32::BoundedRead::Ok, 200000},
        {"exactly the bound", "", 200000, win32::BoundedRead::Ok, 200000},
        {"one byte over", "", 199999, win32::BoundedRead::TooLarge, 199999},
        {"over, inside a later block", "", 150000, win32::BoundedRead::TooLarge, 150000},
        {"text already there counts", "0123456789", 200005, win32::BoundedRead::TooLarge, 199995},
        {"a bound of nothing", "", 0, win32::BoundedRead::TooLarge, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const int fd = win32::OpenRegularFile(dir.Path("file"));
        ASSERT_GE(fd, 0);
        std::string text = row.before;
        EXPECT_EQ(win32::ReadUpTo(fd, row.limit, &text), row.result);
        close(fd);
        EXPECT_EQ(text, row.before + bytes.substr(0, row.kept));
    }
}

TEST(RegularFile, ReadOfAnEmptyFileIsWhole) {
    TempDir dir;
    dir.Write("empty", "");
    const int fd = win32::OpenRegularFile(dir.Path("empty"));
    ASSERT_GE(fd, 0);
    std::string text;
    EXPECT_EQ(win32::ReadUpTo(fd, 0, &text), win32::BoundedRead::Ok);
    close(fd);
    EXPECT_EQ(text, "");
}

}  // namespace
