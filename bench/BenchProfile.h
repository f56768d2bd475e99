// What the view's benchmarks start from: a fresh temporary folder holding the host's profile.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "siblings/hostkit/HostProfile.h"

namespace bench {

// Makes a temporary folder named `prefix`-XXXXXX and opens the profile in its "profile"
// subfolder. Returns the folder, or "" once the failure is said on stderr.
inline std::string FolderWithProfile(const std::string& prefix) {
    std::string folder = std::filesystem::temp_directory_path() / (prefix + "-XXXXXX");
    if (mkdtemp(folder.data()) == nullptr) {
        std::cerr << "cannot make a temporary folder\n";
        return {};
    }
    std::string error;
    if (!HostProfile::Current().Open(folder + "/profile", &error)) {
        std::cerr << error << "\n";
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        return {};
    }
    return folder;
}

}  // namespace bench
