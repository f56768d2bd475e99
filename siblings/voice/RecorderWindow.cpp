#include "RecorderWindow.h"

#include "platform/afx/Desktop.h"
#include "platform/win32/DriveNamespace.h"

namespace {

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
    HWND hwnd = CreateWindowRecord(WindowClass::Dialog, nullptr, 0, L"Voice Memo Recorder",
                                   WS_VISIBLE, kWindow);
    hwnd->templateName = L"Recorder";
    CreateWindowRecord(WindowClass::Static, hwnd, IDC_RECORDER_STATUS, L"Press Start to record.",
                       WS_CHILD | WS_VISIBLE, kStatus);
    HWND start = CreateWindowRecord(WindowClass::Button, hwnd, IDC_RECORDER_START, L"Start",
                                    WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, kStart);
    CreateWindowRecord(WindowClass::Button, hwnd, IDOK, L"Save",
                       WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_DISABLED | BS_DEFPUSHBUTTON, kSave);
    CreateWindowRecord(WindowClass::Button, hwnd, IDCANCEL, L"Cancel",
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
            SetStatus(L"No sound input is available.");
            return;
        }
        ::EnableWindow(save, FALSE);
        ::SetWindowTextW(start, L"Stop");
        SetStatus(L"Recording...");
        return;
    }
    m_capture.Stop();
    ::SetWindowTextW(start, L"Start");
    const WaveData data = m_capture.Captured();
    if (data.samples.empty()) {
        SetStatus(L"Nothing was recorded.");
        return;
    }
    SetStatus(
        CString::Formatted(L"Recorded %.1f seconds. Save keeps the recording.", data.Seconds()));
    ::EnableWindow(save, TRUE);
}

void CRecorderWindow::OnSave() {
    m_capture.Stop();
    const WaveData data = m_capture.Captured();
    if (data.samples.empty()) {
        return;
    }
    if (!WriteWave(m_path, data)) {
        AfxMessageBox(CString::Formatted(L"The recording could not be saved to %ls.",
                                         win32::Widen(m_path).c_str()),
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
