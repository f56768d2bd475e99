/*
 * Opens libqdview.so on first need and calls two functions in it, found by name. Agent and
 * Screenshot both go through Symbol, which keeps the handle in the single instance, so later calls
 * only look up the name. Each failure comes back as null or false with its reason in *error, so
 * callers must pass a valid pointer.
 */
#include "ViewModule.h"

#include <dlfcn.h>

#include "LibraryModule.h"
#include "qdprop/Version.h"

namespace {

using AgentFn = CAgent* (*)(const char**);
using ScreenshotFn = int (*)(HWND, const char*, const char**);

}  // namespace

ViewModule& ViewModule::Instance() {
    static ViewModule module;
    return module;
}

void* ViewModule::Symbol(const char* name, std::string* error) {
    if (m_handle == nullptr) {
        const std::string folder = LibraryModule::Folder();
        if (folder.empty()) {
            *error = "cannot load libqdview.so: the tool's own folder is unknown";
            return nullptr;
        }
        // RTLD_NOW makes unresolved symbols fail here, where dlerror can be reported, not at a
        // later call. A failed load leaves m_handle null, so the next call tries again.
        m_handle = dlopen((folder + "/" QDPROP_VIEW_LIBRARY_FILE).c_str(), RTLD_NOW | RTLD_LOCAL);
        if (m_handle == nullptr) {
            *error = "cannot load libqdview.so: " + std::string(dlerror());
            return nullptr;
        }
    }
    void* symbol = dlsym(m_handle, name);
    if (symbol == nullptr) {
        *error = std::string("libqdview.so does not export ") + name;
    }
    return symbol;
}

CAgent* ViewModule::Agent(std::string* error) {
    const auto agent = reinterpret_cast<AgentFn>(Symbol("QDViewAgent", error));
    if (agent == nullptr) {
        return nullptr;
    }
    // Stays null if the view gives no reason; the fixed text is used then.
    const char* why = nullptr;
    CAgent* person = agent(&why);
    if (person == nullptr) {
        *error = why != nullptr ? why : "the view cannot show windows";
    }
    return person;
}

bool ViewModule::Screenshot(HWND window, const std::string& pngPath, std::string* error) {
    const auto shoot = reinterpret_cast<ScreenshotFn>(Symbol("QDViewScreenshot", error));
    if (shoot == nullptr) {
        return false;
    }
    const char* why = nullptr;
    if (shoot(window, pngPath.c_str(), &why) != 1) {
        *error = why != nullptr ? why : "cannot write " + pngPath;
        return false;
    }
    return true;
}
