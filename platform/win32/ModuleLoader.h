// Run-time loading of a sibling library. A library is found only in the folder of the module
// that asks (the library or program whose code calls LoadLibraryW) or in its private folder
// there (qdprop/, for a library in the system's library folder), never in the current
// folder or on a search path, so a library planted beside a document never runs. The Windows
// name maps to the Linux one: "Classtpl.dll" is libclasstpl.so; a Linux name (libqdview.so.0)
// is taken as it is.
#pragma once

#include <string>

#include "WinTypes.h"

using FARPROC = void (*)();

// The loaded module, or null when the name holds a folder part, the library is missing from
// the caller's folder, or it does not load. Each success must be matched by FreeLibrary.
HMODULE LoadLibraryW(LPCWSTR fileName);
// Why the last LoadLibraryW of this thread returned null, in the loader's words (or that the
// library is not in the caller's folder); empty after a success.
std::string LoadLibraryProblem();
// The exported function, or null.
FARPROC GetProcAddress(HMODULE module, LPCSTR procName);
BOOL FreeLibrary(HMODULE module);

// GetProcAddress into a typed pointer; false when the library lacks the function.
template <typename Fn>
bool GetProcAddressAs(HMODULE module, LPCSTR procName, Fn& fn) {
    fn = reinterpret_cast<Fn>(GetProcAddress(module, procName));
    return fn != nullptr;
}

// One named call of a module and the pointer it is resolved into.
template <typename Fn>
struct ModuleCall {
    LPCSTR name;
    Fn& fn;
};
template <typename Fn>
ModuleCall(LPCSTR, Fn&) -> ModuleCall<Fn>;

// "<module> lacks the <what>", for a module that loads but misses one of its calls.
std::string ModuleLacksCalls(LPCWSTR moduleName, const char* what);

// Loads the module for the life of the process and resolves every call; empty when all are
// there, else why not (LoadLibraryProblem(), or that the module lacks the `what`, in which case
// it is freed again). Always inlined: LoadLibraryW looks beside the module of its caller, and
// that must stay the module asking, not this header's instantiation wherever it was emitted.
template <typename... Fn>
[[gnu::always_inline]] inline std::string LoadModuleCalls(LPCWSTR moduleName, const char* what,
                                                          ModuleCall<Fn>... calls) {
    HMODULE module = LoadLibraryW(moduleName);
    if (module == nullptr) {
        return LoadLibraryProblem();
    }
    if ((GetProcAddressAs(module, calls.name, calls.fn) && ...)) {
        return std::string();
    }
    FreeLibrary(module);
    return ModuleLacksCalls(moduleName, what);
}
