// The registry over its profile file, the known shell folders, and run-time loading only from
// the asking module's folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/win32/DriveNamespace.h"
#include "platform/win32/ModuleLoader.h"
#include "platform/win32/Registry.h"
#include "platform/win32/ShellFolders.h"
#include "support/TempDir.h"

namespace {

class RegistryTest : public testing::Test {
  protected:
    void SetUp() override {
        // "@" names a key's default value. The first section has blanks around "=", and they are
        // not part of the value read back. Mail.Application has no section of its own, only one
        // for its CLSID child.
        m_dir.Write("registry.ini",
                    "[HKEY_LOCAL_MACHINE\\Software\\Maker\\App]\n@ = C:\\Apps\\app.exe\n"
                    "Version = 2\n[HKEY_CLASSES_ROOT\\Mail.Application\\CLSID]\n@=x\n");
        win32::SetRegistryFile(m_dir.Path("registry.ini"));
    }
    // The registry path is set for the whole process, so it is replaced here, before m_dir is
    // destroyed with the fixture.
    void TearDown() override { win32::SetRegistryFile(""); }
    TempDir m_dir;
};

TEST_F(RegistryTest, OpensKeysThatHaveASectionOrOneBelow) {
    struct Row {
        const char* name;
        HKEY root;
        const wchar_t* path;
        LSTATUS status;
    };
    // Paths match without regard to case and by whole components: Mail.Application opens because
    // Mail.Application\CLSID exists, while Mail.App is only the start of a name and is not found.
    const Row rows[] = {
        {"exact, other case", HKEY_LOCAL_MACHINE, L"software\\MAKER\\app", ERROR_SUCCESS},
        {"a parent of a section", HKEY_CLASSES_ROOT, L"Mail.Application", ERROR_SUCCESS},
        {"a prefix that is no parent", HKEY_CLASSES_ROOT, L"Mail.App", ERROR_FILE_NOT_FOUND},
        {"another root", HKEY_CURRENT_USER, L"Software\\Maker\\App", ERROR_FILE_NOT_FOUND},
        {"missing", HKEY_LOCAL_MACHINE, L"Software\\Other", ERROR_FILE_NOT_FOUND},
        {"no root", nullptr, L"Software", ERROR_INVALID_HANDLE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        HKEY key = nullptr;
        EXPECT_EQ(RegOpenKeyExW(row.root, row.path, 0, KEY_QUERY_VALUE, &key), row.status);
        // The handle must be set exactly when the open succeeds; it starts as null so that a
        // failed row can show it was left so.
        EXPECT_EQ(key != nullptr, row.status == ERROR_SUCCESS);
        if (key != nullptr) {
            EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
        }
    }
}

TEST_F(RegistryTest, ReadsStringValues) {
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Maker\\App", 0, KEY_QUERY_VALUE, &key),
              ERROR_SUCCESS);
    wchar_t value[64] = {};
    // The size counts bytes, not characters: on the way in the room in the buffer, on the way out
    // the value with its terminator. The 15 characters of C:\Apps\app.exe give 16 *
    // sizeof(wchar_t).
    DWORD size = sizeof value;
    DWORD type = 0;
    EXPECT_EQ(
        RegQueryValueExW(key, nullptr, nullptr, &type, reinterpret_cast<LPBYTE>(value), &size),
        ERROR_SUCCESS);
    EXPECT_STREQ(value, L"C:\\Apps\\app.exe");
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(size, (std::wcslen(L"C:\\Apps\\app.exe") + 1) * sizeof(wchar_t));

    wchar_t small[4] = {};
    // Room for 4 characters is too little for 16, so the call fails but still reports the size
    // needed. The empty name reads the default value, as the null name did above.
    size = sizeof small;
    EXPECT_EQ(RegQueryValueExW(key, L"", nullptr, nullptr, reinterpret_cast<LPBYTE>(small), &size),
              ERROR_MORE_DATA);
    EXPECT_EQ(size, (std::wcslen(L"C:\\Apps\\app.exe") + 1) * sizeof(wchar_t));
    // The failed call left the needed size here, so it must be set again to the real room in the
    // buffer.
    size = sizeof value;
    EXPECT_EQ(
        RegQueryValueExW(key, L"Missing", nullptr, nullptr, reinterpret_cast<LPBYTE>(value), &size),
        ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
}

class ShellFoldersTest : public testing::Test {
  protected:
    void SetUp() override {
        // Drive C is the temporary folder, so C:\Windows stands for its Windows subfolder.
        win32::DriveNamespace::Instance().SetDrives(
            {{L'C', m_dir.Path(), win32::DriveType::Fixed, {}, {}}});
        // Writing a file inside makes the Windows folder exist. No program files folder is made,
        // so that lookup fails.
        m_dir.Write("Windows/.keep", "");
    }
    void TearDown() override { win32::DriveNamespace::Instance().SetDrives({}); }
    TempDir m_dir;
};

TEST_F(ShellFoldersTest, KnownFoldersOnTheSystemDrive) {
    wchar_t path[MAX_PATH] = {};
    EXPECT_EQ(SHGetFolderPathW(nullptr, CSIDL_WINDOWS, nullptr, 0, path), S_OK);
    EXPECT_STREQ(path, L"C:\\Windows");
    // Missing until asked to create it.
    EXPECT_EQ(SHGetFolderPathW(nullptr, CSIDL_PROGRAM_FILES, nullptr, 0, path), E_FAIL);
    // The failed call clears the C:\Windows left by the call before it.
    EXPECT_STREQ(path, L"");
    // The documents folder, made when asked.
    setenv("XDG_DOCUMENTS_DIR", m_dir.Path("Users/Ann/Documents").c_str(), 1);
    // The folder does not exist yet, so the plain lookup fails; adding the create flag makes it.
    // The host path from the variable comes back as a path on drive C.
    EXPECT_EQ(SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, 0, path), E_FAIL);
    EXPECT_EQ(SHGetFolderPathW(nullptr, CSIDL_PERSONAL | CSIDL_FLAG_CREATE, nullptr, 0, path),
              S_OK);
    EXPECT_STREQ(path, L"C:\\Users\\Ann\\Documents");
    EXPECT_TRUE(std::filesystem::is_directory(m_dir.Path("Users/Ann/Documents")));
    // The environment belongs to the whole process, so later tests would see the variable too.
    unsetenv("XDG_DOCUMENTS_DIR");
    EXPECT_EQ(SHGetFolderPathW(nullptr, 0x1234, nullptr, 0, path), E_INVALIDARG);

    // With no drives there is no C to hold the folder, although the folder is still on the disk.
    win32::DriveNamespace::Instance().SetDrives({});
    EXPECT_EQ(SHGetFolderPathW(nullptr, CSIDL_WINDOWS, nullptr, 0, path), E_FAIL);
}

// This test program's folder has no classification library (the folder tests have theirs).
TEST(ModuleLoaderTest, LoadsOnlyFromTheCallersFolder) {
    TempDir dir;
    // The environment variable takes precedence over the path compiled into the test.
    const std::string binary = std::getenv("QDPROP_BINARY_DIR") != nullptr
                                   ? std::getenv("QDPROP_BINARY_DIR")
                                   : QDPROP_BINARY_DIR;
    std::filesystem::copy_file(binary + "/lib/qdprop/libclasstpl.so", dir.Path("libclasstpl.so"));
    const std::string before = std::filesystem::current_path().string();
    // A loader that searched the current folder would now find the copied library. The old folder
    // is restored below, before TempDir goes away.
    ASSERT_EQ(chdir(dir.Path().c_str()), 0);
    struct Row {
        const char* name;
        std::wstring file;
    };
    const Row rows[] = {
        {"planted in the current folder", L"Classtpl.dll"},
        {"a relative folder", L".\\Classtpl.dll"},
        {"a full path", win32::Widen(dir.Path("libclasstpl.so"))},
        {"empty", L""},
    };
    // Every row must fail, even the full path to a library that exists: only the bare name in the
    // caller's own folder counts.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        HMODULE module = LoadLibraryW(row.file.c_str());
        EXPECT_EQ(module, nullptr);
        if (module != nullptr) {
            FreeLibrary(module);
        }
    }
    EXPECT_EQ(chdir(before.c_str()), 0);
    EXPECT_EQ(GetProcAddress(nullptr, "Category_GetCategoryTemplateCount"), nullptr);
}

}  // namespace
