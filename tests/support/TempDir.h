// A fresh folder under $TMPDIR (or /tmp) for one test, removed with everything in it when the
// object goes away; plus whole-file reads and writes for fixtures.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// The whole file at a path; nullopt when it cannot be opened.
inline std::optional<std::string> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class TempDir {
  public:
    TempDir() {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/qdprop-test-XXXXXX";
        if (mkdtemp(pattern.data())) {
            m_path = pattern;
        }
        EXPECT_FALSE(m_path.empty()) << "mkdtemp failed";
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir() {
        std::error_code ignored;
        // A test may have made the folder read-only.
        chmod(m_path.c_str(), 0700);
        std::filesystem::remove_all(m_path, ignored);
    }

    const std::string& Path() const { return m_path; }
    std::string Path(const std::string& name) const { return m_path + "/" + name; }
    std::wstring WidePath(const std::string& name) const {
        const std::string path = Path(name);
        return std::wstring(path.begin(), path.end());
    }

    // Writes a file, making the folders of a name like "a/b/c.txt" as needed.
    void Write(const std::string& name, const std::string& bytes) const {
        std::error_code ignored;
        std::filesystem::create_directories(std::filesystem::path(Path(name)).parent_path(),
                                            ignored);
        std::ofstream out(Path(name), std::ios::binary | std::ios::trunc);
        out << bytes;
        ASSERT_TRUE(out.good()) << "cannot write fixture " << name;
    }
    // nullopt when the file does not exist.
    std::optional<std::string> Read(const std::string& name) const { return FileBytes(Path(name)); }
    // Every name in the folder, sorted, so a test sees stray temporary files.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_path)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

  private:
    std::string m_path;
};
