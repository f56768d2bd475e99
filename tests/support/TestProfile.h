// A fresh host profile in a temporary folder for one test: a copy of the default profile, made
// current, with its drive C: under it. Files are written and read by drive path or by a path
// relative to the profile folder. The folder and everything in it go away with the object.
#pragma once

#include <optional>
#include <string>

class TestProfile {
public:
    TestProfile();
    ~TestProfile();
    TestProfile(const TestProfile&) = delete;
    TestProfile& operator=(const TestProfile&) = delete;

    const std::string& Folder() const { return m_folder; }
    // The Linux path of a drive path (C:\...) or of a path relative to the profile folder.
    std::string LinuxPath(const std::string& path) const;
    void Write(const std::string& path, const std::string& bytes) const;
    std::optional<std::string> Read(const std::string& path) const;
    void MakeFolder(const std::string& path) const;
    // Replaces host.ini's value of the key, or adds it to the section.
    void SetHostValue(const std::string& section, const std::string& key,
                      const std::string& value) const;

private:
    std::string m_root;    // the temporary folder
    std::string m_folder;  // the profile inside it
};
