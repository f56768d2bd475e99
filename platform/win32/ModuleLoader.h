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
