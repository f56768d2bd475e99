// Linked into each shared library: the library's own module state. Hidden, so that every
// library answers with its own state and not with the first one the loader found.
#include "ModuleState.h"

__attribute__((visibility("hidden"))) AFX_MODULE_STATE* AfxGetStaticModuleState() {
    static AFX_MODULE_STATE state;
    if (state.m_hCurrentInstanceHandle == nullptr) {
        state.m_hCurrentInstanceHandle = reinterpret_cast<HINSTANCE>(&state);
        state.m_hCurrentResourceHandle = state.m_hCurrentInstanceHandle;
    }
    return &state;
}
