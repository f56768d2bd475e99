// Drive paths over the Linux file system.
#include "platform/win32/DriveNamespace.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

#include "platform/win32/FileApi.h"
#include "support/TempDir.h"

namespace {

// The drive table belongs to one instance shared by the whole process, so each test sets the
// drives anew and clears drives and shares afterwards; otherwise mappings would carry over into
// the next test.
class DriveNamespaceTest : public testing::Test {
protected:
    void SetUp() override {
        m_dir.Write("Docs/DSC00001.WAV", "RIFF");
        m_dir.Write("Docs/Sub Folder/a.txt", "a");
        // These two names differ only in case, which Linux allows and a drive path cannot tell
        // apart unless one is spelled exactly.
        m_dir.Write("Docs/a.JPG", "picture");
        m_dir.Write("Docs/A.jpg", "text");
        // The lone byte in each of these two names is not valid UTF-8. They are there to show that
        // a path spelled with U+FFFD is not taken for either of them.
        m_dir.Write("Docs/\xE9.txt", "not UTF-8");
        m_dir.Write("Docs/\xE8.txt", "not UTF-8 either");
        // D: lies inside C:, so a file below Docs can be reached through both. Its letter is given
        // in lower case, yet paths with D: must find it. The 1000 is the free space the drive may
        // report at most.
        win32::DriveNamespace::Instance().SetDrives(
            {{L'C', m_dir.Path(), win32::DriveType::Fixed, {}, {}},
             {L'd', m_dir.Path("Docs"), win32::DriveType::CdRom, 1000, {}}});
    }
    void TearDown() override {
        win32::DriveNamespace::Instance().SetDrives({});
        win32::DriveNamespace::Instance().SetShares({});
    }
    TempDir m_dir;
};

TEST_F(DriveNamespaceTest, ResolvesDrivePaths) {
    struct Row {
        const char* name;
        const wchar_t* path;
        // Empty when the path leads nowhere on the Linux side. A file that does not exist still
        // gets a path, because callers must be able to create it.
        std::optional<std::string> linux;
    };
    const std::string root = m_dir.Path();
    // A name is taken as written if it exists, else a single match without case is used, else the
    // typed spelling stays. So a.jpg, which matches both a.JPG and A.jpg, comes back as a.jpg, a
    // file that does not exist. Climbing above the drive's root is refused, not stopped at the
    // root.
    const Row rows[] = {
        {"drive root", L"C:\\", root},
        {"exact case", L"C:\\Docs\\DSC00001.WAV", root + "/Docs/DSC00001.WAV"},
        {"other case finds the file", L"c:\\docs\\dsc00001.wav", root + "/Docs/DSC00001.WAV"},
        {"forward slashes", L"C:/Docs/Sub Folder/a.txt", root + "/Docs/Sub Folder/a.txt"},
        {"a file still to be made keeps its name", L"C:\\Docs\\New.ini", root + "/Docs/New.ini"},
        {"two names match without case: neither is taken", L"C:\\Docs\\a.jpg",
         root + "/Docs/a.jpg"},
        {"two names match without case, one as written", L"C:\\Docs\\A.jpg",
         root + "/Docs/A.jpg"},
        {"names that are not UTF-8 match no other", L"C:\\Docs\\\uFFFD.txt",
         root + "/Docs/\xEF\xBF\xBD.txt"},
        {"doubled separators", L"C:\\\\Docs\\\\DSC00001.WAV", root + "/Docs/DSC00001.WAV"},
        {"dot dot inside the drive", L"C:\\Docs\\..\\Docs\\DSC00001.WAV",
         root + "/Docs/DSC00001.WAV"},
        {"dot dot above the root", L"C:\\..\\etc\\passwd", std::nullopt},
        {"second drive", L"D:\\Sub Folder\\A.TXT", root + "/Docs/Sub Folder/a.txt"},
        {"Z: is the Linux root", L"Z:\\tmp", std::string("/tmp")},
        {"a Linux path", L"/tmp", std::string("/tmp")},
        {"unmapped drive", L"Q:\\x", std::nullopt},
        {"relative path", L"Docs\\x", std::nullopt},
        {"drive-relative path", L"C:Docs", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(win32::DriveNamespace::Instance().Resolve(row.path), row.linux);
    }
}

TEST_F(DriveNamespaceTest, PathsOnAShareResolveBelowItsFolder) {
    auto& drives = win32::DriveNamespace::Instance();
    m_dir.Write("Server/srv/a/b.jpg", "copy");
    // The prefix stays part of the target: srv/a/b.jpg becomes C:\Server\srv\a\b.jpg, which is why
    // the file above is written below Server/srv. The second share has a folder without a drive
    // and must be ignored.
    drives.SetShares({{L"srv/", L"C:\\Server"}, {L"rel/", L"Server"}});
    struct Row {
        const char* name;
        const wchar_t* path;
        std::optional<std::wstring> target;
    };
    const Row rows[] = {
        {"on the share", L"srv/a/b.jpg", L"C:\\Server\\srv\\a\\b.jpg"},
        {"prefix in another case, doubled and mixed separators", L"SRV/a//b.jpg\\",
         L"C:\\Server\\SRV\\a\\b.jpg"},
        {"climbing out of the share", L"srv/a/../../x", std::nullopt},
        {"no share of that prefix", L"srvx/a", std::nullopt},
        {"a share whose folder is relative is no share", L"rel/a", std::nullopt},
        {"a drive path is on no share", L"C:\\srv\\a", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(drives.ShareTarget(row.path), row.target);
    }
    // ShareTarget keeps the case as typed, as the SRV row shows; finding the stored spelling is
    // left to resolving the drive path it gives.
    EXPECT_EQ(drives.Resolve(L"Srv/A//B.JPG"), m_dir.Path("Server/srv/a/b.jpg"));
    // A failed call returns a value with all bits set, so a clear directory bit also proves that
    // the file was found.
    EXPECT_EQ(GetFileAttributesW(L"srv/a/b.jpg") & FILE_ATTRIBUTE_DIRECTORY, 0u);
    drives.SetShares({});
    EXPECT_EQ(drives.Resolve(L"srv/a/b.jpg"), std::nullopt);
}

TEST_F(DriveNamespaceTest, AFolderReadForANameIsReadAgainOnceItChanged) {
    // A folder left alone for a while keeps what a search for a name found in it; adding,
    // removing or renaming a file, or setting the folder's time back, changes the folder and
    // the name is searched again.
    auto& drives = win32::DriveNamespace::Instance();
    m_dir.Write("Kept/a.jpg", "picture");
    const std::string folder = m_dir.Path("Kept");
    const std::wstring label = L"C:\\Kept\\exifinfo.ini";
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));  // settled: its scans are kept
    // Nothing matches yet, so the label's own spelling comes back. This miss is the result that
    // must not outlive the changes below.
    EXPECT_EQ(drives.Resolve(label), folder + "/exifinfo.ini");
    const auto mtimeOf = [&] {
        struct stat st {};
        stat(folder.c_str(), &st);
        return st.st_mtim;
    };
    // Taken before the file is added, so that the folder can later be given the very time it had
    // when the search failed.
    const struct timespec kept = mtimeOf();
    m_dir.Write("Kept/ExifInfo.INI", "[ExifInfo]");
    EXPECT_EQ(drives.Resolve(label), folder + "/ExifInfo.INI");
    // The modification time again equals that of the failed search, so comparing it alone could
    // bring the old miss back. Setting times also moves the folder's status change time, which
    // this call cannot set back.
    const struct timespec back[2] = {kept, kept};
    ASSERT_EQ(utimensat(AT_FDCWD, folder.c_str(), back, 0), 0);
    EXPECT_EQ(drives.Resolve(label), folder + "/ExifInfo.INI") << "a time set back is a change";
    // With no match left, the answer returns to the lower-case name from the label, not the
    // spelling found before.
    std::filesystem::rename(folder + "/ExifInfo.INI", folder + "/Other.ini");
    EXPECT_EQ(drives.Resolve(label), folder + "/exifinfo.ini");
}

TEST_F(DriveNamespaceTest, DrivePathOfLinuxPath) {
    auto& drives = win32::DriveNamespace::Instance();
    // Both C: and D: contain this file and the deeper folder wins. A path outside both falls to
    // Z:, the Linux root.
    EXPECT_EQ(drives.ToDrivePath(m_dir.Path("Docs/Sub Folder/a.txt")), L"D:\\Sub Folder\\a.txt");
    EXPECT_EQ(drives.ToDrivePath(m_dir.Path("x")), L"C:\\x");
    EXPECT_EQ(drives.ToDrivePath("/usr/bin"), L"Z:\\usr\\bin");
}

TEST_F(DriveNamespaceTest, DriveTypesAndFreeSpaceCap) {
    EXPECT_EQ(GetDriveTypeW(L"C:\\"), DRIVE_FIXED);
    EXPECT_EQ(GetDriveTypeW(L"d:\\"), DRIVE_CDROM);
    EXPECT_EQ(GetDriveTypeW(L"Q:\\"), DRIVE_NO_ROOT_DIR);
    ULARGE_INTEGER free{};
    // The folder does not exist, yet the drive's free space is reported, capped at 1000. C: has no
    // cap, so it shows the real figure, which the test expects to be larger.
    ASSERT_TRUE(GetDiskFreeSpaceExW(L"D:\\Not There Yet\\", &free, nullptr, nullptr));
    EXPECT_EQ(free.QuadPart, 1000u);
    ASSERT_TRUE(GetDiskFreeSpaceExW(L"C:\\", &free, nullptr, nullptr));
    EXPECT_GT(free.QuadPart, 1000u);
}

TEST_F(DriveNamespaceTest, FindsFilesAndKeepsTheReadOnlyAttribute) {
    WIN32_FIND_DATAW data;
    // Without a wildcard the search still ignores case and reports the name as stored. The size of
    // 4 is the length of RIFF, and there is no second match.
    HANDLE find = FindFirstFileW(L"C:\\DOCS\\dsc00001.wav", &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    EXPECT_STREQ(data.cFileName, L"DSC00001.WAV");
    EXPECT_EQ(data.nFileSizeLow, 4u);
    EXPECT_FALSE(FindNextFileW(find, &data));
    FindClose(find);

    find = FindFirstFileW(L"C:\\Docs\\*.wav", &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    FindClose(find);
    // A failed search returns no handle, so there is nothing to close.
    EXPECT_EQ(FindFirstFileW(L"C:\\Docs\\missing.txt", &data), INVALID_HANDLE_VALUE);

    const wchar_t* file = L"C:\\Docs\\Sub Folder\\a.txt";
    EXPECT_EQ(GetFileAttributesW(file) & FILE_ATTRIBUTE_READONLY, 0u);
    ASSERT_TRUE(SetFileAttributesW(file, FILE_ATTRIBUTE_READONLY));
    EXPECT_NE(GetFileAttributesW(file) & FILE_ATTRIBUTE_READONLY, 0u);
    // Setting the normal attribute is what takes read-only away again.
    ASSERT_TRUE(SetFileAttributesW(file, FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(GetFileAttributesW(file) & FILE_ATTRIBUTE_READONLY, 0u);
    EXPECT_EQ(GetFileAttributesW(L"C:\\nothing"), INVALID_FILE_ATTRIBUTES);
}

// Windows does not replace a read-only file; the write bit binds root too.
TEST_F(DriveNamespaceTest, CopyLeavesAReadOnlyTargetAlone) {
    m_dir.Write("target.txt", "keep");
    ASSERT_EQ(chmod(m_dir.Path("target.txt").c_str(), 0444), 0);
    // FALSE allows overwriting an existing file, so only the missing write permission can cause
    // the refusal. The same call succeeds once the mode is 0644.
    EXPECT_FALSE(CopyFileW(L"C:\\Docs\\DSC00001.WAV", L"C:\\target.txt", FALSE));
    EXPECT_EQ(m_dir.Read("target.txt"), "keep");
    ASSERT_EQ(chmod(m_dir.Path("target.txt").c_str(), 0644), 0);
    EXPECT_TRUE(CopyFileW(L"C:\\Docs\\DSC00001.WAV", L"C:\\target.txt", FALSE));
    EXPECT_EQ(m_dir.Read("target.txt"), "RIFF");
}

}  // namespace
