// Fixture files named by drive path (C:\QDProp\Inbox.ini), through the drive map of the
// current host profile.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "platform/win32/DriveNamespace.h"

// Drive paths are turned into Linux paths by the drive map, and the helpers read, write and create
// there; a path on no drive gives an empty string.
inline std::string DriveLinuxPath(const std::string& drivePath) {
    return win32::DriveNamespace::Instance().Resolve(win32::Widen(drivePath)).value_or("");
}

inline void WriteDriveFile(const std::string& drivePath, const std::string& bytes) {
    const std::filesystem::path real = DriveLinuxPath(drivePath);
    // In a helper, ASSERT returns only from the helper, so the calling test goes on after the
    // recorded failure.
    ASSERT_FALSE(real.empty()) << drivePath << " is on no drive";
    std::filesystem::create_directories(real.parent_path());
    // Binary mode keeps \r\n as written, so contents can be compared byte for byte.
    std::ofstream out(real, std::ios::binary | std::ios::trunc);
    out << bytes;
    ASSERT_TRUE(out.good()) << "cannot write fixture " << drivePath;
}

// nullopt when the file does not exist.
inline std::optional<std::string> ReadDriveFile(const std::string& drivePath) {
    std::ifstream in(DriveLinuxPath(drivePath), std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void MakeDriveFolder(const std::string& drivePath) {
    std::filesystem::create_directories(DriveLinuxPath(drivePath));
}
