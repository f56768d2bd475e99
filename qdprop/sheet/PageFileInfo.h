// The "Information" page: what the host records about one document (title, category type,
// authors and keywords as glossary texts, memo, date) and whether its file is read-only, plus
// the document's voice memo, or for a sound recording its audio format. The record is read
// when the page's window starts and written back on OK; the read-only attribute and the voice
// memo change only on OK, and the host's main window hears of a changed attribute.
#pragma once

#include "platform/afx/Button.h"
#include "platform/afx/DateTimeCtrl.h"
#include "platform/afx/Edit.h"
#include "platform/afx/PropertyPage.h"
#include "qdprop/FilePropRecord.h"

class CPageFileInfo : public CPropertyPage {
public:
    // Leaves the page without a record; the sheet always uses the other constructor.
    CPageFileInfo();
    // bAllowMemoEdit zero makes the memo box read-only until the read-only box is clicked.
    CPageFileInfo(FilePropRecord* pRecord, BOOL bAllowMemoEdit);
    ~CPageFileInfo() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    void OnAuthorGlossary();
    void OnKeywordsGlossary();
    void OnAddVoice();
    void OnDeleteVoice();
    void OnPlayVoice();
    void OnRecordVoice();
    void OnReadOnlyClicked();

    DECLARE_MESSAGE_MAP()

private:
    void SetTexts();
    void LocateDocument();
    void ShowDate();
    void SetUpEditing();
    void ArrangeForCategory();
    void SaveInfo();
    // TRUE when the document file's attribute was changed.
    BOOL ApplyReadOnly();
    void SetUpVoiceGroup();
    void ShowAudioInfo();
    void CommitVoiceMemo();
    // The place the host's database names for the document's voice memo; empty for none.
    CString MemoTarget() const;
    CString WorkingCopy() const;
    // Whether the path names the document's own file (m_strLocalPath), through any name.
    BOOL IsDocumentFile(const CString& path) const;
    // The memo OK stores: the page's, except a working copy that this page did not make.
    CString MemoToCommit() const;
    // Tells the person that a sound file could not be copied.
    void ReportCopyFailure(const CString& from) const;
    // Runs the glossary dialog on a field; the field changes only when the dialog is confirmed.
    void EditGlossary(CString& field, BOOL bKeyword);
    void EnableControl(int id, BOOL enable);

    BOOL m_bAllowMemoEdit = FALSE;
    CButton m_btnVoiceGroup;
    CButton m_chkReadOnly;
    CButton m_btnRecord;
    CButton m_btnPlay;
    CButton m_btnDelete;
    CButton m_btnAdd;
    CDateTimeCtrl m_dateCtrl;
    CEdit m_editMemo;
    CString m_strAuthor;
    CString m_strKeywords;
    CString m_strTitle;
    int m_nInitialReadOnly = 0;
    BOOL m_bPathWriteable = FALSE;
    CString m_strServerPath;
    BOOL m_bInServer = FALSE;
    FilePropRecord* m_pRecord = nullptr;
    BOOL m_bVoiceChanged = FALSE;
    int m_nReadOnlyCheck = 0;
    CString m_strTempFolder;
    CString m_strVoicePath;
    // Set by an Add whose copy succeeded and by a saved recording: the working copy is then
    // this page's own; any other was left by an earlier sheet and is never committed.
    BOOL m_bWorkingCopyMade = FALSE;
    CString m_strLocalPath;
};
