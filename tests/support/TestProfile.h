// A fresh host profile in a temporary folder for one test: a copy of the default profile,
// opened as the current profile (its drive C: is the profile's drive_c folder). Also resets
// the desktop's record of message boxes.
#pragma once

#include <string>

#include "support/TempDir.h"

// Sets a file's access and modification times to noon, local time, of the given day.
void SetFileDate(const std::string& path, int year, int month, int day);

class TestProfile {
public:
    TestProfile();

    // The Linux path of a file under drive C:, e.g. LinuxPath("Docs/a.txt").
    std::string LinuxPath(const std::string& relative) const;
    // Writes a file under drive C: (folders made as needed); returns its Linux path.
    std::string WriteFile(const std::string& relative, const std::string& bytes) const;
    // Replaces (or adds) a key of the profile's string file.
    void SetString(const wchar_t* section, const wchar_t* key, const wchar_t* text) const;
    // Replaces (or adds) a key of host.ini.
    void SetHostValue(const wchar_t* section, const wchar_t* key, const wchar_t* value) const;
    const std::string& Folder() const { return m_folder; }

private:
    TempDir m_dir;
    std::string m_folder;
};
