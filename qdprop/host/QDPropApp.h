// The library's one application object. It adds nothing: it exists because the framework wants
// an application object per module, and its instance handle names the library's resources.
#pragma once

#include "platform/afx/WinApp.h"

class CQDPropApp : public CWinApp {
public:
    CQDPropApp() : CWinApp(nullptr) {}
};

// The library's application object.
CQDPropApp& QDPropApp();
