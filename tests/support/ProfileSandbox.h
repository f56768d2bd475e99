// A fresh host profile for one test: a copy of the default profile in a temporary folder, made
// the current profile (its drives mapped), with the desktop's record of shown messages cleared.
// Files for the test go under its C: drive. The folder goes away with the object.
#pragma once

#include <string>

#include "TempDir.h"

class ProfileSandbox {
public:
    ProfileSandbox();
    ~ProfileSandbox();
    ProfileSandbox(const ProfileSandbox&) = delete;
    ProfileSandbox& operator=(const ProfileSandbox&) = delete;

    const std::string& Folder() const { return m_folder; }
    // The Linux path of a path below the C: drive, written with "/" ("Docs/a.tif").
    std::string DriveC(const std::string& relative) const;
    // Writes a file below the C: drive, creating its folders.
    void WriteDriveC(const std::string& relative, const std::string& bytes) const;
    // Sets a value of host.ini (a null value removes the key).
    void SetHostValue(const wchar_t* section, const wchar_t* key, const wchar_t* value) const;

private:
    TempDir m_dir;
    std::string m_folder;
};
