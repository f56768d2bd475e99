/*
 * Gives a test its own host profile and helpers to put files and settings into it. The constructor
 * opens the profile in a subfolder of the temporary folder, which m_dir must have created first,
 * and clears the desktop's record. The destructor clears that record again before the members, and
 * with them the folder, go away.
 */
#include "ProfileSandbox.h"

#include <filesystem>
#include <fstream>

#include "platform/afx/Desktop.h"
#include "platform/win32/DriveNamespace.h"
#include "platform/win32/Profile.h"
#include "siblings/hostkit/HostProfile.h"

ProfileSandbox::ProfileSandbox() : m_folder(m_dir.Path("profile")) {
    std::string error;
    EXPECT_TRUE(HostProfile::Current().Open(m_folder, &error)) << error;
    CDesktop::Instance().Reset();
}

ProfileSandbox::~ProfileSandbox() { CDesktop::Instance().Reset(); }

std::string ProfileSandbox::DriveC(const std::string& relative) const {
    return m_folder + "/drive_c/" + relative;
}

void ProfileSandbox::WriteDriveC(const std::string& relative, const std::string& bytes) const {
    const std::filesystem::path path = DriveC(relative);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    EXPECT_TRUE(out.good()) << "cannot write fixture " << path;
}

// Only writes the file; unlike TestProfile's method of this name, it does not open the profile
// again.
void ProfileSandbox::SetHostValue(const wchar_t* section, const wchar_t* key,
                                  const wchar_t* value) const {
    const std::wstring ini = win32::Widen(m_folder + "/host.ini");
    EXPECT_TRUE(WritePrivateProfileStringW(section, key, value, ini.c_str()));
}
