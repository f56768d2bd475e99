#include "RecorderWindow.h"

#include <cstdio>

#include "platform/afx/Desktop.h"
#include "platform/win32/DriveNamespace.h"
#include "platform/win32/SystemTexts.h"
#include "siblings/hostkit/HostText.h"

namespace {

// The recorder's words, from the host's string file.
std::wstring Text(const wchar_t* key, const wchar_t* english) {
    return HostText(L"QDVoice", key, english);
}

constexpr RECT kWindow = {220, 180, 220 + 300, 180 + 120};
constexpr RECT kStatus = {12, 12, 288, 44};
constexpr RECT kStart = {12, 80, 87, 103};
constexpr RECT kSave = {129, 80, 204, 103};
constexpr RECT kCancel = {213, 80, 288, 103};

}  // namespace

BEGIN_MESSAGE_MAP(CRecorderWindow, CWnd)
ON_BN_CLICKED(IDC_RECORDER_START, &CRecorderWindow::OnStartStop)
ON_BN_CLICKED(IDOK, &CRecorderWindow::OnSave)
ON_BN_CLICKED(IDCANCEL, &CRecorderWindow::OnCancel)
END_MESSAGE_MAP()

CRecorderWindow::CRecorderWindow(std::string linuxPath) : m_path(std::move(linuxPath)) {}

CRecorderWindow::~CRecorderWindow() = default;

bool CRecorderWindow::Run() {
    HWND hwnd = CreateWindowRecord(WindowClass::Dialog, nullptr, 0,
                                   Text(L"IDS_RECORDER_TITLE", L"Voice Memo Recorder"), WS_VISIBLE,
                                   kWindow);
    hwnd->templateName = L"Recorder";
    CreateWindowRecord(WindowClass::Static, hwnd, IDC_RECORDER_STATUS,
                       Text(L"IDS_RECORDER_READY", L"Press Start to record."),
                       WS_CHILD | WS_VISIBLE, kStatus);
    HWND start = CreateWindowRecord(WindowClass::Button, hwnd, IDC_RECORDER_START,
                                    Text(L"IDS_RECORDER_START", L"Start"),
                                    WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, kStart);
    CreateWindowRecord(WindowClass::Button, hwnd, IDOK, Text(L"IDS_RECORDER_SAVE", L"Save"),
                       WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_DISABLED | BS_DEFPUSHBUTTON, kSave);
    CreateWindowRecord(WindowClass::Button, hwnd, IDCANCEL,
                       win32::SystemTextOf(win32::SystemText::Cancel),
                       WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, kCancel);
    Attach(hwnd);
    ::SetFocus(start);
    CDesktop::Instance().RunModal(hwnd);
    m_capture.Stop();
    ::DestroyWindow(hwnd);
    return m_saved;
}

void CRecorderWindow::SetStatus(const wchar_t* text) {
    ::SetWindowTextW(::GetDlgItem(m_hWnd, IDC_RECORDER_STATUS), text);
}

void CRecorderWindow::OnStartStop() {
    HWND start = ::GetDlgItem(m_hWnd, IDC_RECORDER_START);
    HWND save = ::GetDlgItem(m_hWnd, IDOK);
    if (!m_capture.IsRunning()) {
        if (!m_capture.Start()) {
            SetStatus(Text(L"IDS_RECORDER_NOINPUT", L"No sound input is available.").c_str());
            return;
        }
        ::EnableWindow(save, FALSE);
        ::SetWindowTextW(start, Text(L"IDS_RECORDER_STOP", L"Stop").c_str());
        SetStatus(Text(L"IDS_RECORDER_RECORDING", L"Recording...").c_str());
        return;
    }
    m_capture.Stop();
    ::SetWindowTextW(start, Text(L"IDS_RECORDER_START", L"Start").c_str());
    const WaveData data = m_capture.Captured();
    if (data.samples.empty()) {
        SetStatus(Text(L"IDS_RECORDER_NOTHING", L"Nothing was recorded.").c_str());
        return;
    }
    // The seconds with the locale's decimal mark.
    wchar_t seconds[32];
    std::swprintf(seconds, 32, L"%.1f", data.Seconds());
    SetStatus(WithValue(Text(L"IDS_RECORDER_RECORDED",
                             L"Recorded %s seconds. Save keeps the recording."),
                        seconds)
                  .c_str());
    ::EnableWindow(save, TRUE);
}

void CRecorderWindow::OnSave() {
    m_capture.Stop();
    const WaveData data = m_capture.Captured();
    if (data.samples.empty()) {
        return;
    }
    if (!WriteWave(m_path, data)) {
        AfxMessageBox(WithValue(Text(L"IDS_RECORDER_NOTSAVED",
                                     L"The recording could not be saved to %s."),
                                win32::Widen(m_path))
                          .c_str(),
                      MB_ICONEXCLAMATION);
        return;
    }
    m_saved = true;
    ::EndDialog(m_hWnd, IDOK);
}

void CRecorderWindow::OnCancel() {
    m_capture.Stop();
    ::EndDialog(m_hWnd, IDCANCEL);
}
