#include "LibraryModule.h"

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>

namespace fs = std::filesystem;

LibraryModule::~LibraryModule() {
    if (m_handle != nullptr) {
        dlclose(m_handle);
    }
}

bool LibraryModule::Load(std::string* error) {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    const fs::path candidates[] = {
        exe.parent_path() / "../lib/qdprop/libqdprop.so",
        exe.parent_path() / "../lib64/qdprop/libqdprop.so",
        fs::path(QDPROP_BUILD_LIBDIR) / "libqdprop.so",
    };
    std::string reasons;
    for (const fs::path& c : candidates) {
        if (!fs::exists(c, ec)) {
            continue;
        }
        m_handle = dlopen(c.lexically_normal().c_str(), RTLD_NOW | RTLD_LOCAL);
        if (m_handle != nullptr) {
            return true;
        }
        reasons += dlerror();
        reasons += "; ";
    }
    *error = "cannot load libqdprop.so: " + (reasons.empty() ? "not found" : reasons);
    return false;
}

void* LibraryModule::Symbol(const char* name) const {
    return m_handle != nullptr ? dlsym(m_handle, name) : nullptr;
}
