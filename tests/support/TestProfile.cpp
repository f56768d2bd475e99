/*
 * Opens a temporary host profile for a test and changes its files, strings and settings through
 * real files on disk. The constructor makes it the current profile, which SetString relies on to
 * find the string file. SetHostValue must open the profile again after writing.
 */
#include "support/TestProfile.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <fstream>

#include "platform/afx/Desktop.h"
#include "platform/win32/DriveNamespace.h"
#include "platform/win32/Profile.h"
#include "siblings/hostkit/HostProfile.h"

TestProfile::TestProfile() : m_folder(m_dir.Path("profile")) {
    std::string error;
    EXPECT_TRUE(HostProfile::Current().Open(m_folder, &error)) << error;
    CDesktop::Instance().Reset();
}

std::string TestProfile::LinuxPath(const std::string& relative) const {
    return m_folder + "/drive_c/" + relative;
}

std::string TestProfile::WriteFile(const std::string& relative, const std::string& bytes) const {
    const std::string path = LinuxPath(relative);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

void TestProfile::SetString(const wchar_t* section, const wchar_t* key, const wchar_t* text) const {
    const std::wstring file = win32::Widen(HostProfile::Current().StringFile());
    EXPECT_TRUE(WritePrivateProfileStringW(section, key, text, file.c_str()));
}

void TestProfile::SetHostValue(const wchar_t* section, const wchar_t* key,
                               const wchar_t* value) const {
    const std::wstring file = win32::Widen(m_folder + "/host.ini");
    EXPECT_TRUE(WritePrivateProfileStringW(section, key, value, file.c_str()));
    // Opened again so that the new value is read.
    std::string error;
    EXPECT_TRUE(HostProfile::Current().Open(m_folder, &error)) << error;
}

void SetFileDate(const std::string& path, int year, int month, int day) {
    std::tm tm{};
    // std::tm counts years from 1900 and months from 0: 5 March 2024 becomes 124, 2, 5.
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = 12;
    // Lets mktime work out whether daylight saving applies on that day; a fixed 0 could shift
    // summer dates by an hour.
    tm.tm_isdst = -1;
    const time_t t = std::mktime(&tm);
    const timespec times[2] = {{t, 0}, {t, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}
