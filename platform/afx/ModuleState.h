// Modules and their state. Every module (the program, each library) has its own state with its
// instance handle; one state is current at a time and decides where templates and strings are
// found (its resource handle). A library switches to its own state with AFX_MAINTAIN_STATE2, or
// switches only the resource handle with AfxSetResourceHandle.
#pragma once

#include "platform/win32/WinTypes.h"

class CWinApp;

struct AFX_MODULE_STATE {
    HINSTANCE m_hCurrentInstanceHandle = nullptr;
    HINSTANCE m_hCurrentResourceHandle = nullptr;
    CWinApp* m_pCurrentWinApp = nullptr;
};

// The program's own state; current until something else is made current.
AFX_MODULE_STATE* AfxGetProcessModuleState();
AFX_MODULE_STATE* AfxGetModuleState();
// Makes `state` current and returns the state that was.
AFX_MODULE_STATE* AfxSetModuleState(AFX_MODULE_STATE* state);

// The state of the module whose code calls it: each module links its own definition (the
// qdafx_module library for a shared library, qdafx_program for a program).
AFX_MODULE_STATE* AfxGetStaticModuleState();

HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE instance);

// Makes a module's state current for the guard's lifetime.
class AFX_MAINTAIN_STATE2 {
public:
    explicit AFX_MAINTAIN_STATE2(AFX_MODULE_STATE* state) : m_pPrevious(AfxSetModuleState(state)) {}
    ~AFX_MAINTAIN_STATE2() { AfxSetModuleState(m_pPrevious); }
    AFX_MAINTAIN_STATE2(const AFX_MAINTAIN_STATE2&) = delete;
    AFX_MAINTAIN_STATE2& operator=(const AFX_MAINTAIN_STATE2&) = delete;

private:
    AFX_MODULE_STATE* m_pPrevious;
};
