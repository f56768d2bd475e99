// The property library, loaded at run time as the host loads it, from one folder only: the
// installed library folder relative to the tool, or in the build tree the build's own.
#pragma once

#include <string>
#include <utility>

#include "platform/afx/Wnd.h"
#include "qdprop/FilePropRecord.h"
#include "qdprop/Version.h"

using ShowFilePropFn = int (*)(CWnd*, FilePropRecord*, int);

class LibraryModule {
public:
    // fileName: the library's file in Folder() (a private one is in its folder, e.g.
    // "qdprop/libimgops.so").
    explicit LibraryModule(std::string fileName = QDPROP_LIBRARY_FILE) : m_fileName(std::move(fileName)) {}
    ~LibraryModule();
    LibraryModule(const LibraryModule&) = delete;
    LibraryModule& operator=(const LibraryModule&) = delete;

    // The folder of the libraries a host links, the tool's libraries below it; empty when it
    // cannot be told. Defined
    // by each executable of the tool (LibraryFolder.cpp).
    static std::string Folder();

    // Loads the library from Folder(); false with the loader's reason.
    bool Load(std::string* error);
    // The exported function, or null.
    void* Symbol(const char* name) const;
    // Symbol into a typed pointer; false when the library lacks the function.
    template <typename Fn>
    bool SymbolAs(const char* name, Fn& fn) const {
        fn = reinterpret_cast<Fn>(Symbol(name));
        return fn != nullptr;
    }

private:
    std::string m_fileName;
    void* m_handle = nullptr;
};
