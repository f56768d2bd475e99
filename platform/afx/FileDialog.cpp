/*
 * Runs a modal dialog that asks for one file path, for opening or saving. DoModal builds the
 * window and its controls, attaches this object and waits in the desktop's modal loop. Meanwhile
 * WindowProc receives either a click or the agent's choice, and Accept turns the name into
 * m_strPathName and ends the dialog. That path outlives the window, so the caller can read it
 * after DoModal returns.
 */
#include "FileDialog.h"

#include "Desktop.h"
#include "WindowOperator.h"
#include "platform/win32/SystemTexts.h"

namespace {

// Layout in pixels, as the system's small open dialog.
constexpr RECT kWindow = {160, 140, 160 + 420, 140 + 180};
// The controls are placed relative to the dialog: the right edges at 408 leave 12 of its 420
// pixels, like the left margin.
constexpr RECT kFolder = {12, 12, 408, 32};
constexpr RECT kName = {12, 44, 408, 66};
constexpr RECT kType = {12, 78, 408, 100};
constexpr RECT kOk = {246, 140, 321, 163};
constexpr RECT kCancel = {333, 140, 408, 163};

// A colon in second place is enough, so "C:a.txt" counts as absolute as well as "C:\a.txt",
// "\\host\x" and "/tmp/a".
bool IsAbsolute(const CString& path) {
    const std::wstring& p = path.Str();
    return (p.size() >= 2 && p[1] == L':') || (!p.empty() && (p[0] == L'\\' || p[0] == L'/'));
}

}  // namespace

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCTSTR defExt, LPCTSTR fileName, DWORD flags,
                         LPCTSTR filter, CWnd*)
    : m_bOpenFileDialog(bOpenFileDialog),
      m_strDefExt(defExt),
      m_strFileName(fileName),
      m_strFilter(filter) {
    m_ofn.Flags = flags;
    m_ofn.lpstrDefExt = defExt;
}

CFileDialog::~CFileDialog() = default;

CString CFileDialog::GetFileName() const {
    // ReverseFind gives -1 for a separator that is not there, so a bare name is returned whole. In
    // "C:\a\b.txt" the last one is at 4 and Mid(5) gives "b.txt".
    const int sep = std::max(m_strPathName.ReverseFind(L'\\'), m_strPathName.ReverseFind(L'/'));
    return m_strPathName.Mid(sep + 1);
}

INT_PTR CFileDialog::DoModal() {
    // Clearing the path keeps an earlier run's answer from passing as this one's. m_ofn is read
    // only now, so the caller may set the initial folder after construction.
    m_strPathName.Empty();
    m_strInitialDir = CString(m_ofn.lpstrInitialDir);
    const int bar = m_strFilter.Find(L'|');
    const CString type = bar >= 0 ? m_strFilter.Left(bar) : m_strFilter;
    HWND hwnd = CreateWindowRecord(WindowClass::FileDialog, nullptr, 0,
                                   win32::SystemTextOf(m_bOpenFileDialog ? win32::SystemText::OpenCaption
                                                                      : win32::SystemText::SaveAsCaption),
                                   WS_VISIBLE, kWindow);
    hwnd->templateName = L"FileDialog";
    CreateWindowRecord(WindowClass::Static, hwnd, IDC_FILEDIALOG_FOLDER, m_strInitialDir.Str(),
                       WS_CHILD | WS_VISIBLE, kFolder);
    HWND name =
        CreateWindowRecord(WindowClass::Edit, hwnd, IDC_FILEDIALOG_NAME, m_strFileName.Str(),
                           WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, kName);
    CreateWindowRecord(WindowClass::Static, hwnd, IDC_FILEDIALOG_TYPE, type.Str(),
                       WS_CHILD | WS_VISIBLE, kType);
    CreateWindowRecord(WindowClass::Button, hwnd, IDOK,
                       win32::SystemTextOf(m_bOpenFileDialog ? win32::SystemText::OpenButton
                                                             : win32::SystemText::SaveButton),
                       WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, kOk);
    CreateWindowRecord(WindowClass::Button, hwnd, IDCANCEL, win32::SystemTextOf(win32::SystemText::Cancel),
                       WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, kCancel);
    Attach(hwnd);
    ::SetFocus(name);
    const INT_PTR result = CDesktop::Instance().RunModal(hwnd);
    ::DestroyWindow(hwnd);
    // IDOK needs a path as well, which Accept sets before it ends the dialog.
    return result == IDOK && !m_strPathName.IsEmpty() ? IDOK : IDCANCEL;
}

void CFileDialog::Accept(const CString& path) {
    if (IsAbsolute(path) || m_strInitialDir.IsEmpty()) {
        m_strPathName = path;
    } else {
        CString folder = m_strInitialDir;
        // Trimming avoids a doubled backslash: "C:\Data\" and "a" give "C:\Data\a", and the root
        // "C:\" gives "C:\a".
        folder.TrimRight(L'\\');
        m_strPathName = folder + L"\\" + path;
    }
    // Only the name part is searched for a dot, so with the extension "txt" the path "C:\v1.2\a"
    // still becomes "C:\v1.2\a.txt".
    if (!m_strDefExt.IsEmpty() && GetFileName().Find(L'.') < 0) {
        m_strPathName += L"." + m_strDefExt;
    }
    ::EndDialog(m_hWnd, IDOK);
}

LRESULT CFileDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // lParam carries a null-terminated wide string, or 0 to cancel the dialog.
    if (message == WM_AGENT_CHOOSE) {
        if (lParam == 0) {
            ::EndDialog(m_hWnd, IDCANCEL);
        } else {
            Accept(CString(reinterpret_cast<LPCWSTR>(lParam)));
        }
        return TRUE;
    }
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        if (LOWORD(wParam) == IDOK) {
            const CString typed(::WindowText(::GetDlgItem(m_hWnd, IDC_FILEDIALOG_NAME)));
            // OK with an empty name does nothing, and the dialog stays open.
            if (!typed.IsEmpty()) {
                Accept(typed);
            }
            return 0;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            ::EndDialog(m_hWnd, IDCANCEL);
            return 0;
        }
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
