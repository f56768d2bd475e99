#include "TestProfile.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "platform/afx/Desktop.h"
#include "platform/win32/DriveNamespace.h"
#include "platform/win32/Profile.h"
#include "siblings/hostkit/HostProfile.h"

namespace fs = std::filesystem;

TestProfile::TestProfile() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != 0 ? tmp : "/tmp") +
                          "/qdprop-profile-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        ADD_FAILURE() << "mkdtemp failed";
        return;
    }
    m_root = pattern;
    m_folder = m_root + "/profile";
    std::string error;
    EXPECT_TRUE(HostProfile::Current().Open(m_folder, &error)) << error;
    CDesktop::Instance().Reset();
}

TestProfile::~TestProfile() {
    if (m_root.empty()) {
        return;
    }
    std::error_code ignored;
    // A test may have made folders read-only.
    for (const auto& e : fs::recursive_directory_iterator(m_root, ignored)) {
        chmod(e.path().c_str(), 0700);
    }
    fs::remove_all(m_root, ignored);
}

std::string TestProfile::LinuxPath(const std::string& path) const {
    if (path.size() >= 2 && path[1] == ':') {
        return win32::DriveNamespace::Instance().Resolve(win32::Widen(path)).value_or("");
    }
    return m_folder + "/" + path;
}

void TestProfile::Write(const std::string& path, const std::string& bytes) const {
    const fs::path real = LinuxPath(path);
    std::error_code ec;
    fs::create_directories(real.parent_path(), ec);
    std::ofstream out(real, std::ios::binary | std::ios::trunc);
    out << bytes;
    ASSERT_TRUE(out.good()) << "cannot write fixture " << path;
}

std::optional<std::string> TestProfile::Read(const std::string& path) const {
    std::ifstream in(LinuxPath(path), std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void TestProfile::MakeFolder(const std::string& path) const {
    std::error_code ec;
    fs::create_directories(LinuxPath(path), ec);
    ASSERT_FALSE(ec) << "cannot make folder " << path;
}

void TestProfile::SetHostValue(const std::string& section, const std::string& key,
                               const std::string& value) const {
    const std::wstring file = win32::Widen(m_folder + "/host.ini");
    ASSERT_TRUE(WritePrivateProfileStringW(win32::Widen(section).c_str(),
                                           win32::Widen(key).c_str(),
                                           win32::Widen(value).c_str(), file.c_str()));
    // Drives are mapped when the profile opens.
    std::string error;
    ASSERT_TRUE(HostProfile::Current().Open(m_folder, &error)) << error;
}
