/*
 * Builds a tabbed sheet in two stages. The constructor loads the title, creates the pages for the
 * record's kind and adds those that apply. Changes to buttons and tabs wait for OnInitDialog,
 * since their windows exist only after the base class has run. Tab naming recognizes pages by
 * comparing them with the pointers the constructor stored.
 */
#include "FilePropSheet.h"

#include "PageFileContent.h"
#include "PageFileInfo.h"
#include "qdprop/exif/Exif.h"
#include "qdprop/exif/PageExif.h"
#include "qdprop/host/RecordPaths.h"
#include "qdprop/resources/Templates.h"
#include "siblings/hostkit/Hostkit.h"

wchar_t g_szSheetTitle[520];

// The former Apply button takes this id when the sheet starts.
using qdprop::ids::sheet::IDC_HELP;

BEGIN_MESSAGE_MAP(CFilePropSheet, CPropertySheet)
ON_COMMAND(IDC_HELP, &CFilePropSheet::OnHelpButton)
END_MESSAGE_MAP()

CFilePropSheet::CFilePropSheet(FilePropRecord* pRecord, BOOL bAllowMemoEdit, CWnd* pParentWnd)
    : CPropertySheet(IDS_SHEET_CAPTION, pParentWnd, 0),
      m_bAllowMemoEdit(bAllowMemoEdit),
      m_pRecord(pRecord) {
    // One buffer serves every sheet and is refilled by each construction. Clearing it first keeps
    // an earlier title from remaining if the load writes nothing.
    g_szSheetTitle[0] = 0;
    QDC_LoadStringFromFile(g_szSheetTitle, L"QDProp", L"IDS_FILE_PROPERTY", 0);
    const CString localPath = LocalFullPath(*pRecord);
    m_bInServer = QDC_IsFileInServer(localPath) != 0;
    switch (pRecord->nKind) {
        case kKindPicture:
        case kKindDocument:
            m_psh.pszCaption = g_szSheetTitle;
            // The page is created even when the file is on the server and the page is not added;
            // the member still owns it.
            m_pPageInfo = new CPageFileInfo(pRecord, m_bAllowMemoEdit);
            m_pPageContent = new CPageFileContent(pRecord);
            if (!m_bInServer) {
                AddPage(m_pPageInfo);
            }
            AddPage(m_pPageContent);
            if (pRecord->nKind == kKindPicture && CExif().IsExifFile(localPath)) {
                m_pPageExif = new CPageExif(localPath);
                AddPage(m_pPageExif);
            }
            break;
        case kKindSound:
            m_psh.pszCaption = g_szSheetTitle;
            m_pPageInfo = new CPageFileInfo(pRecord, m_bAllowMemoEdit);
            AddPage(m_pPageInfo);
            break;
        default:
            break;  // no page; the title stays the caption resource
    }
}

// The sheet owns its pages whether or not they were added. Pages that the record's kind did not
// need are null, which delete accepts.
CFilePropSheet::~CFilePropSheet() {
    delete m_pPageInfo;
    delete m_pPageContent;
    delete m_pPageExif;
}

void CFilePropSheet::OnHelpButton() {}

BOOL CFilePropSheet::OnInitDialog() {
    const BOOL result = CPropertySheet::OnInitDialog();
    ArrangeButtons();
    NameTabs();
    return result;
}

// Cancel moves into the Apply button's place and OK into Cancel's old place, while Apply is
// relabelled and hidden. If one of the three is missing, nothing is changed.
void CFilePropSheet::ArrangeButtons() {
    CWnd* apply = GetDlgItem(ID_APPLY_NOW);
    CWnd* ok = GetDlgItem(IDOK);
    CWnd* cancel = GetDlgItem(IDCANCEL);
    if (apply == nullptr || ok == nullptr || cancel == nullptr) {
        return;
    }
    apply->SetDlgCtrlID(IDC_HELP);
    wchar_t buffer[kQdcBufferSize] = {};
    QDC_LoadStringFromFile(buffer, L"QDProp", L"IDS_HELP", 0);
    apply->SetWindowText(buffer);
    apply->EnableWindow(TRUE);

    // Each rectangle in the sheet's client coordinates, by way of the screen.
    const auto placeOf = [this](CWnd* button) {
        CRect rect;
        button->GetClientRect(rect);
        button->ClientToScreen(rect);
        ScreenToClient(rect);
        return rect;
    };
    // Both places are read before anything moves; reading Cancel's place after its move would put
    // OK on top of it.
    const CRect applyRect = placeOf(apply);
    const CRect cancelRect = placeOf(cancel);
    apply->ShowWindow(SW_HIDE);
    cancel->MoveWindow(applyRect, TRUE);
    ok->MoveWindow(cancelRect, TRUE);
}

void CFilePropSheet::NameTabs() {
    HWND tab = reinterpret_cast<HWND>(SendMessage(PSM_GETTABCONTROL, 0, 0));
    if (tab == nullptr) {
        return;
    }
    // One buffer for every tab, cleared once: a missing key repeats the text before it.
    wchar_t buffer[kQdcBufferSize] = {};
    // The page index is also the tab index, so names stay on the right tabs when the first page
    // was left out. A page that matches no member keeps its own caption.
    for (int i = 0; i < GetPageCount(); ++i) {
        const CPropertyPage* page = GetPage(i);
        const wchar_t* key = nullptr;
        if (page == m_pPageInfo) {
            key = L"IDS_FILEINFO";
        } else if (page == m_pPageContent) {
            key = L"IDS_FILECONTENTTITLE";
        } else if (page == m_pPageExif) {
            key = L"ISD_EXIF";
        }
        if (key == nullptr) {
            continue;
        }
        QDC_LoadStringFromFile(buffer, L"QDProp", key, 0);
        TCITEMW item;
        item.mask = TCIF_TEXT;
        item.pszText = buffer;
        ::SendMessageW(tab, TCM_SETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    }
}
