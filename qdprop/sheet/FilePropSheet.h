// The document's property sheet: picks its pages from the document's kind and whether it lies
// on the host's server, names the sheet and its tabs from the string file, and shows OK and
// Cancel in the two right-hand places of the button row.
#pragma once

#include "platform/afx/PropertySheet.h"
#include "qdprop/FilePropRecord.h"

class CPageFileContent;
class CPageFileInfo;
class CPageExif;

// The sheet's localized title; the sheet's title pointer points here, so it outlives the sheet.
extern wchar_t g_szSheetTitle[520];

class CFilePropSheet : public CPropertySheet {
public:
    CFilePropSheet(FilePropRecord* pRecord, BOOL bAllowMemoEdit, CWnd* pParentWnd);
    ~CFilePropSheet() override;

    BOOL OnInitDialog() override;

protected:
    void OnHelpButton();

    DECLARE_MESSAGE_MAP()

private:
    void ArrangeButtons();
    void NameTabs();

    BOOL m_bAllowMemoEdit;
    BOOL m_bInServer = FALSE;
    FilePropRecord* m_pRecord;
    CPageFileInfo* m_pPageInfo = nullptr;  // kinds 0 and 1 add it only off the server
    CPageFileContent* m_pPageContent = nullptr;
    CPageExif* m_pPageExif = nullptr;
};
