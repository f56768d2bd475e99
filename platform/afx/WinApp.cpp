/*
 * Ties an application object to its module's state: the constructor enters it there, and in
 * g_thread when the module is the process's own, and the destructor clears only entries that still
 * name it.
 */
#include "WinApp.h"

namespace {
CWinThread* g_thread = nullptr;
}

CWinApp::CWinApp(LPCTSTR appName, AFX_MODULE_STATE* module)
    : m_hInstance(module->m_hCurrentInstanceHandle), m_strAppName(appName), m_pModule(module) {
    module->m_pCurrentWinApp = this;
    if (module == AfxGetProcessModuleState()) {
        g_thread = this;
    }
}

CWinApp::~CWinApp() {
    if (m_pModule->m_pCurrentWinApp == this) {
        m_pModule->m_pCurrentWinApp = nullptr;
    }
    if (g_thread == this) {
        g_thread = nullptr;
    }
}

CWinApp* AfxGetApp() { return AfxGetModuleState()->m_pCurrentWinApp; }

CWinThread* AfxGetThread() { return g_thread; }
