// The host services about documents and voice memos: path parts, the memo place of property
// 21, server memos and the list file, folders the host may write, and the buffer rule.
#include <sys/stat.h>

#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>

#include "platform/win32/DriveNamespace.h"
#include "siblings/hostkit/Hostkit.h"
#include "support/TestProfile.h"

namespace {

std::wstring Call(int (*fn)(LPCWSTR, LPWSTR), LPCWSTR path) {
    wchar_t buffer[kQdcBufferSize];
    std::wcscpy(buffer, L"before");
    fn(path, buffer);
    return buffer;
}

std::wstring MemoOf(LPCWSTR document) {
    wchar_t buffer[kQdcBufferSize] = {};
    QDC_DBGetPropertyInfo(document, kQdcPropertyVoiceMemo, buffer, kQdcBufferSize);
    return buffer;
}

TEST(HostkitDocuments, PathParts) {
    struct Row {
        const wchar_t* path;
        const wchar_t* name;
        const wchar_t* folder;
    };
    const Row rows[] = {
        {L"C:\\Sounds\\a.wav", L"a.wav", L"C:\\Sounds"},
        {L"C:\\a.wav", L"a.wav", L"C:\\"},
        {L"srv/rec/a.wav", L"a.wav", L"srv/rec"},
        {L"a.wav", L"a.wav", L""},
        {L"", L"", L""},
        {L"C:\\Sounds\\", L"", L"C:\\Sounds"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(row.path)));
        EXPECT_EQ(Call(QDC_GetNoPathName, row.path), row.name);
        EXPECT_EQ(Call(QDC_GetPathName, row.path), row.folder);
    }
}

TEST(HostkitDocuments, VoiceMemoPlaceIsStablePerDocument) {
    TestProfile profile;
    const std::wstring memo = MemoOf(L"C:\\Docs\\a.pdf");
    EXPECT_EQ(memo.rfind(L"C:\\QDProp\\Memos\\a.pdf-", 0), 0u) << memo;
    EXPECT_EQ(memo.substr(memo.size() - 4), L".wav");
    // The same document in other letter case, the same place; another document, another one.
    EXPECT_EQ(MemoOf(L"c:\\docs\\A.PDF").substr(memo.size() - 21), memo.substr(memo.size() - 21));
    EXPECT_NE(MemoOf(L"C:\\Other\\a.pdf"), memo);
    // Only property 21 is known; a path whose memo place does not fit gives none.
    wchar_t buffer[kQdcBufferSize] = L"before";
    EXPECT_EQ(QDC_DBGetPropertyInfo(L"C:\\Docs\\a.pdf", 20, buffer, kQdcBufferSize), 0);
    EXPECT_STREQ(buffer, L"before");
    const std::wstring longName = L"C:\\Docs\\" + std::wstring(500, L'n') + L".pdf";
    EXPECT_EQ(MemoOf(longName.c_str()), L"");
}

TEST(HostkitDocuments, ServerMemoAndTheListFile) {
    TestProfile profile;
    wchar_t folder[kQdcBufferSize] = {}, name[kQdcBufferSize] = {}, path[kQdcBufferSize] = {};
    QDC_GetServerAnnoWavFilePath(L"srv/rec/talk.jpg", folder, name, path);
    EXPECT_STREQ(path, L"C:\\QDProp\\Server\\srv\\rec\\talk.wav");
    EXPECT_STREQ(folder, L"C:\\QDProp\\Server\\srv\\rec");
    EXPECT_STREQ(name, L"talk.wav");
    // A recording's memo is never the recording: ".wav" goes after its name.
    struct Row {
        const wchar_t* server;
        const wchar_t* memo;
    };
    for (const Row& row : {Row{L"srv/rec/talk", L"C:\\QDProp\\Server\\srv\\rec\\talk.wav"},
                           Row{L"srv/rec/r.wav", L"C:\\QDProp\\Server\\srv\\rec\\r.wav.wav"},
                           Row{L"srv/rec/R.WAV", L"C:\\QDProp\\Server\\srv\\rec\\R.WAV.wav"},
                           Row{L"srv/rec.d/r", L"C:\\QDProp\\Server\\srv\\rec.d\\r.wav"},
                           Row{L"srv/rec//a.jpg", L"C:\\QDProp\\Server\\srv\\rec\\a.wav"}}) {
        SCOPED_TRACE(win32::Narrow(row.server));
        QDC_GetServerAnnoWavFilePath(row.server, folder, name, path);
        EXPECT_STREQ(path, row.memo);
    }

    std::ofstream(profile.LinuxPath("QDProp/Server/list.txt")) << "srv/rec/Talk.WAV\r\nsrv/a.jpg\n";
    EXPECT_EQ(QDC_IsServerFileExistInListFile(L"srv/rec/talk.jpg", kQdcListVoiceMemo), 1);
    EXPECT_EQ(QDC_IsServerFileExistInListFile(L"srv/rec/talk.jpg", 0), 0);
    EXPECT_EQ(QDC_IsServerFileExistInListFile(L"srv/a.jpg", 0), 1);
    EXPECT_EQ(QDC_IsServerFileExistInListFile(L"srv/a.jpg", kQdcListVoiceMemo), 0);
    std::ofstream(profile.LinuxPath("QDProp/Server/list.txt")) << "srv/rec/r.wav\n";
    EXPECT_EQ(QDC_IsServerFileExistInListFile(L"srv/rec/r.wav", kQdcListVoiceMemo), 0)
        << "the listed recording is not its own memo";

    // A list longer than its bound of 64 MiB is read up to the bound: the line cut there is no
    // path, so "srv/a/b" is not found for the listed "srv/a/b.jpg" (a sparse file: no disk used).
    const std::string list = profile.LinuxPath("QDProp/Server/list.txt");
    constexpr off_t kBound = off_t{64} << 20;
    std::filesystem::resize_file(list, 0);
    std::filesystem::resize_file(list, kBound - 8);
    std::ofstream(list, std::ios::app) << "\nsrv/a/b.jpg\n";
    EXPECT_EQ(QDC_IsServerFileExistInListFile(L"srv/a/b", 0), 0);
}

TEST(HostkitDocuments, FilesFoldersAndSettings) {
    TestProfile profile;
    profile.WriteFile("Docs/a.pdf", "x");
    EXPECT_EQ(QDC_IsFileExist(L"C:\\Docs\\a.pdf", 0), 1);
    EXPECT_EQ(QDC_IsFileExist(L"c:\\docs\\A.PDF", 0), 1);
    EXPECT_EQ(QDC_IsFileExist(L"C:\\Docs", 0), 0);
    EXPECT_EQ(QDC_IsFileExist(L"C:\\Docs\\none.pdf", 0), 0);
    EXPECT_EQ(QDC_IsFileExist(L"", 0), 0);

    EXPECT_EQ(QDC_IsPathWriteable(L"C:\\Docs\\"), 1);
    EXPECT_EQ(QDC_IsPathWriteable(L"C:\\Nowhere\\"), 0);
    EXPECT_EQ(QDC_IsPathWriteable(L"srv/docs"), 0);
    ASSERT_EQ(chmod(profile.LinuxPath("Docs").c_str(), 0555), 0);
    EXPECT_EQ(QDC_IsPathWriteable(L"C:\\Docs\\"), 0);
    chmod(profile.LinuxPath("Docs").c_str(), 0755);

    wchar_t buffer[kQdcBufferSize] = {};
    QDC_GetQDFilePath(kQdcWorkFolder, buffer);
    EXPECT_STREQ(buffer, L"C:\\QDProp\\Work");
    QDC_GetQDINIFileNameEx(kQdcVoiceSettingsFile, buffer);
    EXPECT_STREQ(buffer, L"C:\\QDProp\\Voice.ini");
    EXPECT_EQ(QDC_IsSupportCategory(), 1);
    EXPECT_EQ(QDC_IsSupportVoiceMemo(), 1);
    profile.SetHostValue(L"Host", L"SupportVoiceMemo", L"0");
    EXPECT_EQ(QDC_IsSupportVoiceMemo(), 0);
    // A work folder that does not fit the buffer is no work folder.
    profile.SetHostValue(L"Host", L"WorkFolder", (L"C:\\" + std::wstring(530, L'w')).c_str());
    std::wcscpy(buffer, L"before");
    QDC_GetQDFilePath(kQdcWorkFolder, buffer);
    EXPECT_STREQ(buffer, L"");
}

}  // namespace
