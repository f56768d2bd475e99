#include "ModuleLoader.h"

#include <dlfcn.h>
#include <link.h>

#include <filesystem>
#include <string>

#include "DriveNamespace.h"

namespace {

constexpr const wchar_t* kWindowsSuffix = L".dll";

thread_local std::string t_problem;

// "Classtpl.dll" -> "libclasstpl.so"; a Linux library's own name ("libqdview.so.0") as it is;
// empty for a name with a folder part.
std::string LinuxLibraryName(const std::wstring& name) {
    if (name.empty() || name.find_first_of(L"\\/:") != std::wstring::npos || name == L"." ||
        name == L"..") {
        return std::string();
    }
    if (name.starts_with(L"lib") && name.find(L".so") != std::wstring::npos) {
        return win32::Narrow(name);
    }
    std::wstring base = win32::ToLowerCase(name);
    const std::wstring suffix = kWindowsSuffix;
    if (base.size() > suffix.size() &&
        base.compare(base.size() - suffix.size(), suffix.size(), suffix) == 0) {
        base.resize(base.size() - suffix.size());
    }
    return "lib" + win32::Narrow(base) + ".so";
}

// The folder of the module that holds `address`, ending in "/"; empty when unknown.
std::string ModuleFolderOf(const void* address) {
    Dl_info info{};
    link_map* map = nullptr;
    if (dladdr1(address, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) == 0 ||
        map == nullptr) {
        return std::string();
    }
    std::string file;
    if (map->l_name == nullptr || map->l_name[0] == 0) {
        // The program itself: its own file, never the name it was started by.
        std::error_code ec;
        file = std::filesystem::read_symlink("/proc/self/exe", ec).string();
    } else {
        file = map->l_name;
    }
    const size_t slash = file.find_last_of('/');
    if (file.empty() || file[0] != '/' || slash == std::string::npos) {
        return std::string();  // a relative name would be read against the current folder
    }
    return file.substr(0, slash + 1);
}

}  // namespace

__attribute__((noinline)) HMODULE LoadLibraryW(LPCWSTR fileName) {
    const void* caller = __builtin_extract_return_addr(__builtin_return_address(0));
    t_problem.clear();
    if (fileName == nullptr) {
        t_problem = "no library named";
        return nullptr;
    }
    const std::string name = LinuxLibraryName(fileName);
    const std::string folder = ModuleFolderOf(caller);
    if (name.empty() || folder.empty()) {
        t_problem = "not a library name, or the caller's folder is unknown: " + win32::Narrow(fileName);
        return nullptr;
    }
    // A library in the system's library folder keeps its siblings in its private folder.
    for (const std::string& path : {folder + name, folder + QDPROP_PRIVATE_FOLDER "/" + name}) {
        if (std::filesystem::exists(path)) {
            void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (handle == nullptr) {
                const char* why = dlerror();
                t_problem = why != nullptr ? why : path + " does not load";
            }
            return static_cast<HMODULE>(handle);
        }
    }
    t_problem = name + " is not in " + folder;
    return nullptr;
}

std::string LoadLibraryProblem() { return t_problem; }

FARPROC GetProcAddress(HMODULE module, LPCSTR procName) {
    if (module == nullptr || procName == nullptr) {
        return nullptr;
    }
    return reinterpret_cast<FARPROC>(dlsym(static_cast<void*>(module), procName));
}

BOOL FreeLibrary(HMODULE module) {
    return module != nullptr && dlclose(static_cast<void*>(module)) == 0;
}

std::string ModuleLacksCalls(LPCWSTR moduleName, const char* what) {
    return win32::Narrow(moduleName) + " lacks the " + what;
}
