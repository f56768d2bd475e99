// The property library, loaded at run time as the host loads it: from the installed library
// folder beside the tool, or from the build tree.
#pragma once

#include <string>

#include "qdprop/host/FilePropRecord.h"
#include "platform/afx/Wnd.h"

using ShowFilePropFn = int (*)(CWnd*, FilePropRecord*, int);

class LibraryModule {
public:
    LibraryModule() = default;
    ~LibraryModule();
    LibraryModule(const LibraryModule&) = delete;
    LibraryModule& operator=(const LibraryModule&) = delete;

    // Loads the library; false with the loader's reason.
    bool Load(std::string* error);
    // The exported function, or null.
    void* Symbol(const char* name) const;

private:
    void* m_handle = nullptr;
};
