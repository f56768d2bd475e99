// The glossary dialog behind the "+/-" buttons of the Author and Keywords fields: shows the
// entries of one glossary text as a list, appends typed entries, removes selected ones, and on
// OK joins the list back into one text. It keeps nothing of its own beyond the one modal run.
#pragma once

#include "platform/afx/Button.h"
#include "platform/afx/Dialog.h"
#include "platform/afx/Edit.h"
#include "platform/afx/ListBox.h"

class CDlgGlossary : public CDialog {
public:
    // bKeyword nonzero shows the keyword texts, zero the author texts; the two kinds behave alike.
    CDlgGlossary(CString strGlossary, BOOL bKeyword, CWnd* pParent = nullptr);
    ~CDlgGlossary() override;

    // After IDOK the edited list joined by "^"; after IDCANCEL the text given to the constructor.
    CString GetGlossary() const { return m_strGlossary; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnChangeName();
    void OnAdd();
    void OnRemove();
    void OnSelChangeList();

    DECLARE_MESSAGE_MAP()

private:
    void SetTexts();
    // Empties the list, then lists the entries of m_strGlossary.
    void FillList();
    // Appends the entries of a typed text to what is listed.
    void AddEntries(const CString& text);
    // Joins the listed entries into m_strGlossary.
    void SaveList();
    void SetAddEnabled(BOOL enable);

    CString m_strGlossary;
    CEdit m_editName;
    CButton m_btnRemove;
    CListBox m_listNames;
    BOOL m_bKeyword;
};
