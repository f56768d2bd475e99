/*
 * Wraps one dlopen handle, which Load sets and the destructor closes, so pointers from Symbol must
 * not be used once the module is destroyed.
 */
#include "LibraryModule.h"

#include <dlfcn.h>

LibraryModule::~LibraryModule() {
    if (m_handle != nullptr) {
        dlclose(m_handle);
    }
}

bool LibraryModule::Load(std::string* error) {
    const std::string folder = Folder();
    if (folder.empty()) {
        *error = "cannot load " + m_fileName + ": the tool's own folder is unknown";
        return false;
    }
    const std::string path = folder + "/" + m_fileName;
    // RTLD_NOW resolves the library's undefined symbols at once, so a missing one fails here and
    // not at a later call.
    m_handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (m_handle == nullptr) {
        *error = "cannot load " + m_fileName + ": " + std::string(dlerror());
        return false;
    }
    return true;
}

void* LibraryModule::Symbol(const char* name) const {
    return m_handle != nullptr ? dlsym(m_handle, name) : nullptr;
}
