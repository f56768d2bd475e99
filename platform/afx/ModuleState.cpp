/*
 * Keeps the program's own module state and a pointer to the current one. The handle functions go
 * through AfxGetModuleState, so one switch redirects them all.
 */
#include "ModuleState.h"

namespace {

AFX_MODULE_STATE& ProcessState() {
    static AFX_MODULE_STATE state;
    if (state.m_hCurrentInstanceHandle == nullptr) {
        // The state's own address serves as a unique, non-null handle.
        state.m_hCurrentInstanceHandle = reinterpret_cast<HINSTANCE>(&state);
        state.m_hCurrentResourceHandle = state.m_hCurrentInstanceHandle;
    }
    return state;
}

// Null stands for the process state.
AFX_MODULE_STATE* g_current = nullptr;

}  // namespace

AFX_MODULE_STATE* AfxGetProcessModuleState() { return &ProcessState(); }

AFX_MODULE_STATE* AfxGetModuleState() {
    return g_current != nullptr ? g_current : AfxGetProcessModuleState();
}

AFX_MODULE_STATE* AfxSetModuleState(AFX_MODULE_STATE* state) {
    // Resolved through the getter, so the caller gets a non-null state to restore.
    AFX_MODULE_STATE* previous = AfxGetModuleState();
    g_current = state;
    return previous;
}

HINSTANCE AfxGetInstanceHandle() { return AfxGetModuleState()->m_hCurrentInstanceHandle; }

HINSTANCE AfxGetResourceHandle() { return AfxGetModuleState()->m_hCurrentResourceHandle; }

void AfxSetResourceHandle(HINSTANCE instance) {
    AfxGetModuleState()->m_hCurrentResourceHandle = instance;
}
