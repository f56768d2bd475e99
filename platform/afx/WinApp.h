// CWinThread and CWinApp: the application object of a module. Each module that uses the
// framework has exactly one; its module instance handle is that module's resources. The
// program's application object is also the user-interface thread, whose main window
// (m_pMainWnd) hears what the libraries tell the host.
#pragma once

#include "ModuleState.h"
#include "String.h"
#include "Wnd.h"

class CWinThread : public CCmdTarget {
public:
    CWnd* m_pMainWnd = nullptr;
};

class CWinApp : public CWinThread {
public:
    // The module argument defaults to the state of the module that constructs the object: the
    // default argument is evaluated in that module's code.
    explicit CWinApp(LPCTSTR appName = nullptr,
                     AFX_MODULE_STATE* module = AfxGetStaticModuleState());
    ~CWinApp() override;

    HINSTANCE m_hInstance = nullptr;
    CString m_strAppName;

private:
    AFX_MODULE_STATE* m_pModule;
};

// The application object of the current module state.
CWinApp* AfxGetApp();
// The user-interface thread: the program's application object.
CWinThread* AfxGetThread();
