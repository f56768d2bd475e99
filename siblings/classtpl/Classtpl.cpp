/*
 * Counts the regular files directly in the host's templates folder, leaving out names that start
 * with a dot.
 */
#include "Classtpl.h"

#include <filesystem>

#include "siblings/hostkit/HostProfile.h"

namespace fs = std::filesystem;

extern "C" __attribute__((visibility("default"))) int Category_GetCategoryTemplateCount() {
    const std::string folder = HostProfile::Current().LinuxPathOf(L"Host", L"Templates");
    if (folder.empty()) {
        return 0;
    }
    int count = 0;
    std::error_code ec;
    // Failures go to ec instead of throwing; a folder that cannot be opened counts as 0.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!name.empty() && name[0] != '.' && it->is_regular_file(ec)) {
            ++count;
        }
    }
    return count;
}
