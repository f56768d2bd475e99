// The sibling libraries of the inbox settings: the Maildir stores the mail-folder chooser lists,
// and the classification library found beside this test program.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/win32/ModuleLoader.h"
#include "siblings/mailpick/MaildirStore.h"
#include "support/TempDir.h"
#include "support/TestProfile.h"

namespace {

// Makes the three subfolders that mark a Maildir. Missing parents are created too, so a subfolder
// may be made before the folder it belongs to.
void MakeMaildir(const TempDir& dir, const std::string& folder) {
    for (const char* part : {"cur", "new", "tmp"}) {
        std::filesystem::create_directories(dir.Path(folder + "/" + part));
    }
}

TEST(MaildirStoreTest, StoresAndTheirFolders) {
    TempDir dir;
    MakeMaildir(dir, "work");
    // Made before .Archive, and work before home, so the expected order below cannot simply be the
    // order of creation.
    MakeMaildir(dir, "work/.Archive.2024");
    MakeMaildir(dir, "work/.Archive");
    MakeMaildir(dir, "home");
    MakeMaildir(dir, "home/.Sent");
    std::filesystem::create_directories(dir.Path("home/.Half/cur"));  // not a Maildir
    std::filesystem::create_directories(dir.Path("notes"));           // not a store
    // A second dot leaves an empty part in the name, and such a folder is not listed.
    MakeMaildir(dir, "home/..Odd");
    dir.Write("stray.txt", "x");
    std::vector<std::wstring> labels;
    std::vector<std::wstring> entries;
    for (const MailFolder& f : ListMailFolders(dir.Path())) {
        labels.push_back(MailFolderLabel(f));
        entries.push_back(f.entryId);
    }
    // Each dot after the leading one is a level, so .Archive.2024 is labelled Archive/2024 while
    // its identifier keeps the dots.
    EXPECT_EQ(labels, (std::vector<std::wstring>{L"home: Inbox", L"home: Sent", L"work: Inbox",
                                                 L"work: Archive", L"work: Archive/2024"}));
    EXPECT_EQ(entries, (std::vector<std::wstring>{L"INBOX", L"INBOX.Sent", L"INBOX",
                                                  L"INBOX.Archive", L"INBOX.Archive.2024"}));
    EXPECT_TRUE(ListMailFolders(dir.Path("missing")).empty());
    EXPECT_TRUE(ListMailFolders("").empty());
}

TEST(ClassificationLibraryTest, CountsTheProfilesTemplates) {
    TestProfile profile;
    HMODULE library = LoadLibraryW(L"Classtpl.dll");
    ASSERT_NE(library, nullptr);
    auto count =
        reinterpret_cast<int (*)()>(GetProcAddress(library, "Category_GetCategoryTemplateCount"));
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count(), 0);  // the default profile's folder holds only its placeholder
    std::filesystem::create_directories(profile.Folder() + "/templates/sub");
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the count.
    std::ofstream(profile.Folder() + "/templates/a.tpl") << "a";
    std::ofstream(profile.Folder() + "/templates/b.tpl") << "b";
    // The library counts afresh at each call without being loaded again, and the folder sub is not
    // counted.
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(GetProcAddress(library, "NoSuchFunction"), nullptr);
    EXPECT_TRUE(FreeLibrary(library));
}

}  // namespace
