// Compiled into each of the tool's two executables with its own definition: the build tree's
// knows the build's library folder, the installed one only the installed layout.
#include "LibraryModule.h"

#include <filesystem>

namespace fs = std::filesystem;

std::string LibraryModule::Folder() {
#if defined(QDPROP_BUILD_LIBRARY_FOLDER)
    return QDPROP_BUILD_LIBRARY_FOLDER;
#else
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) {
        return std::string();
    }
    return (exe.parent_path() / QDPROP_LIBRARY_FOLDER_FROM_TOOL).lexically_normal().string();
#endif
}
