// The recorder's small modal window: Start/Stop (101), Save (1, the default button, enabled
// once something was captured), Cancel (2), and a status line (100). Operated by the desktop's
// agent, as any modal window.
#pragma once

#include <string>

#include "SoundCapture.h"
#include "platform/afx/Wnd.h"

constexpr int IDC_RECORDER_STATUS = 100;
constexpr int IDC_RECORDER_START = 101;

class CRecorderWindow : public CWnd {
public:
    // linuxPath: where Save writes the recording.
    explicit CRecorderWindow(std::string linuxPath);
    ~CRecorderWindow() override;

    // Runs the window; true when a recording was saved.
    bool Run();

protected:
    void OnStartStop();
    void OnSave();
    void OnCancel();

    DECLARE_MESSAGE_MAP()

private:
    void SetStatus(const wchar_t* text);
    std::string m_path;
    SoundCapture m_capture;
    bool m_saved = false;
};
