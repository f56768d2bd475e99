// The "Inbox Settings" dialog (template 1003) for one registered inbox folder: where incoming
// documents come from (an e-mail folder, a fax or special folder, or both) and whether they are
// classified afterwards. It reads the folder's section of the inbox registry file when it opens
// and stores the settings only on OK, after its checks; a refused OK keeps it open.
#pragma once

#include "platform/afx/Dialog.h"

class CDlgInboxSet : public CDialog {
  public:
    // The inbox registry file, the folder's entry index in it, the parent window (may be none).
    CDlgInboxSet(CString strIniFile, int nInboxIndex, CWnd* pParent = nullptr);
    ~CDlgInboxSet() override;

  protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnBrowseLocalFolder();
    void OnBrowseMailFolder();
    void OnAttachFolder();
    void OnAttachMail();

    // Runs the folder chooser from `current` (or the documents folder); the chosen folder's
    // path, empty when the user cancelled.
    CString BrowseLocalFolder(const CString& current);

    DECLARE_MESSAGE_MAP()

  private:
    void SetTexts();
    void EnableBrowseButtons();
    // The key's text from the string file (empty when missing), shown in the host's box.
    static void ShowMessage(LPCWSTR section, LPCWSTR key, UINT style);
    // The number of classification templates, or 0 when the library or its function is missing.
    static int CountClassificationTemplates();

    BOOL m_bAttachMail = FALSE;
    BOOL m_bAttachFolder = FALSE;
    CString m_strMailFolder;
    CString m_strLocalFolder;
    BOOL m_bDoDispatch = FALSE;
    CString m_strIniFile;
    int m_nInboxIndex;
    CString m_strMailFolderEntryID;  // chosen in this run only
    CString m_strMailFolderStoreID;
};
