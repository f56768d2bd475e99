// CFileDialog: the open-file dialog, a modal window of the model that the desktop's agent
// operates. It shows the initial folder (control 1088), the file name (edit 1152, preset from
// the constructor) and the filter's first description (1136); OK takes the typed name (a
// bare name is taken in the initial folder), and the agent's choose action takes a whole path
// at once (WM_AGENT_CHOOSE). DoModal answers IDOK with GetPathName set, or IDCANCEL.
#pragma once

#include "String.h"
#include "Wnd.h"

constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;

constexpr int IDC_FILEDIALOG_FOLDER = 1088;
constexpr int IDC_FILEDIALOG_TYPE = 1136;
constexpr int IDC_FILEDIALOG_NAME = 1152;

struct OPENFILENAMEW {
    DWORD Flags = 0;
    LPCWSTR lpstrInitialDir = nullptr;  // null: the current folder
    LPCWSTR lpstrDefExt = nullptr;
};

class CFileDialog : public CWnd {
public:
    // filter: "Description|pattern|...||"; a null default extension adds none.
    CFileDialog(BOOL bOpenFileDialog, LPCTSTR defExt = nullptr, LPCTSTR fileName = nullptr,
                DWORD flags = 0, LPCTSTR filter = nullptr, CWnd* parent = nullptr);
    ~CFileDialog() override;

    virtual INT_PTR DoModal();
    CString GetPathName() const { return m_strPathName; }
    CString GetFileName() const;
    // The filter as given: "Description|pattern;pattern|...||".
    const CString& Filter() const { return m_strFilter; }

    OPENFILENAMEW m_ofn;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Accept(const CString& path);
    BOOL m_bOpenFileDialog;
    CString m_strDefExt;
    CString m_strFileName;
    CString m_strFilter;
    CString m_strInitialDir;
    CString m_strPathName;
};
