// The view library (libqdview.so): real windows and pictures of them. Loaded from the tool's
// library folder only when --gui, --screenshot or a shot action asks for it, so a headless run
// never starts Qt. Once loaded it stays for the life of the process.
#pragma once

#include <string>

#include "platform/afx/Desktop.h"

class ViewModule {
public:
    static ViewModule& Instance();

    // The person as the desktop's agent, on real windows; null with *error when the view
    // cannot be loaded or there is no display.
    CAgent* Agent(std::string* error);
    // Writes a PNG of the window, offscreen when there is no display; false with *error.
    bool Screenshot(HWND window, const std::string& pngPath, std::string* error);

private:
    ViewModule() = default;
    void* Symbol(const char* name, std::string* error);
    void* m_handle = nullptr;
};
