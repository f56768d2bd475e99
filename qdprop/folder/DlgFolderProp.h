// The "Folder Property" dialog (template 1000) for one folder of the host's tree: title,
// authors, keywords (edited through the glossary dialog), memo, and whether the folder is an
// inbox. It writes the record and switches the folder's inbox state only on OK; a click on the
// inbox box registers a folder that has no entry at once, whatever follows.
#pragma once

#include "platform/afx/DateTimeCtrl.h"
#include "platform/afx/Dialog.h"
#include "platform/afx/Edit.h"
#include "qdprop/FolderPropRecord.h"
#include "siblings/hostkit/Hostkit.h"

class CDlgFolderProp : public CDialog {
  public:
    // The record (not owned; it must outlive the dialog) and the parent window (may be none).
    explicit CDlgFolderProp(FolderPropRecord* pRecord, CWnd* pParent = nullptr);
    ~CDlgFolderProp() override;

  protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnAuthorGlossary();
    void OnKeywordsGlossary();
    void OnInboxSettings();
    void OnSetAsInbox();

    DECLARE_MESSAGE_MAP()

  private:
    enum class InboxStore { Stored, NoSource, Failed };

    void SetTexts();
    void SetUpDate();
    void SetUpInbox();
    InboxStore StoreInboxState();

    FolderPropRecord* m_pRecord;
    CEdit m_editMemo;
    CString m_strAuthor;
    CString m_strKeywords;
    CString m_strTitle;
    CDateTimeCtrl m_dateCtrl;
    BOOL m_bSetAsInbox = FALSE;
    wchar_t m_szIniFile[kQdcBufferSize] = {};
    int m_nInboxIndex = -1;
};
