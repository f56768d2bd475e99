/*
 * Edits the properties of one folder through a FolderPropRecord given by the caller, and lets the
 * folder be switched on or off as an inbox. OnInitDialog copies the record into the controls and
 * looks the folder up in the inbox registry file; OnOK copies the controls back and then stores
 * the inbox state. m_szIniFile and m_nInboxIndex carry the result of that lookup to the later
 * handlers, with -1 as the index of a folder that has no entry. The count of active inboxes, the
 * entries and the marks must agree, so StoreInboxState changes them in one ProfileTransaction.
 */
#include "DlgFolderProp.h"

#include <cwchar>

#include "DlgInboxSet.h"
#include "FolderPaths.h"
#include "InboxRegistry.h"
#include "InboxStoreMessage.h"
#include "platform/afx/DataExchange.h"
#include "qdprop/host/LocalizedTexts.h"
#include "platform/afx/File.h"
#include "platform/win32/FileApi.h"
#include "platform/win32/LastError.h"
#include "platform/win32/ProfileTransaction.h"
#include "qdprop/glossary/DlgGlossary.h"
#include "qdprop/resources/Templates.h"
#include "qdprop/sheet/FileInfoText.h"

namespace {

using namespace qdprop::ids::folder;

constexpr const wchar_t* kQDProp = L"QDProp";
constexpr const wchar_t* kBriskoqd = L"Briskoqd";

// Texts of OnInitDialog, in order; control 0 is the dialog's caption.
constexpr LocalizedText kTexts[] = {
    {L"IDS_TITLE", IDC_TITLE_LABEL, kQDProp},
    {L"IDS_AUTHOR", IDC_AUTHOR_LABEL, kQDProp},
    {L"IDS_KEYWORDS", IDC_KEYWORDS_LABEL, kQDProp},
    {L"IDS_DATE", IDC_DATE_LABEL, kQDProp},
    {L"IDS_MEMO", IDC_MEMO_LABEL, kQDProp},
    {L"IDSOK", IDOK, kQDProp},
    {L"IDSCANCEL", IDCANCEL, kQDProp},
    {L"IDS_FOLDERPROPTITLE", 0, kQDProp},
    {L"IDS_SETASINBOX", IDC_SET_AS_INBOX, kQDProp},
    {L"IDS_SETTING", IDC_INBOX_SETTINGS, kBriskoqd},
};

// The last-modification time of a file or folder; the start of 1970 when it cannot be had.
time_t ModificationTime(const CString& path) {
    CFileStatus status;
    return CFile::GetStatus(path, status) ? status.m_mtime.GetTime() : 0;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgFolderProp, CDialog)
ON_BN_CLICKED(IDC_AUTHOR_GLOSSARY, &CDlgFolderProp::OnAuthorGlossary)
ON_BN_CLICKED(IDC_KEYWORDS_GLOSSARY, &CDlgFolderProp::OnKeywordsGlossary)
ON_BN_CLICKED(IDC_INBOX_SETTINGS, &CDlgFolderProp::OnInboxSettings)
ON_BN_CLICKED(IDC_SET_AS_INBOX, &CDlgFolderProp::OnSetAsInbox)
END_MESSAGE_MAP()

CDlgFolderProp::CDlgFolderProp(FolderPropRecord* pRecord, CWnd* pParent)
    : CDialog(IDD_FOLDER_PROP, pParent), m_pRecord(pRecord) {}

CDlgFolderProp::~CDlgFolderProp() = default;

// Memo and date are bound as controls, not as values, so UpdateData does not move their contents;
// OnInitDialog, SetUpDate and OnOK do that by hand.
void CDlgFolderProp::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_MEMO, m_editMemo);
    DDX_Text(pDX, IDC_AUTHOR, m_strAuthor);
    DDX_Text(pDX, IDC_KEYWORDS, m_strKeywords);
    DDX_Text(pDX, IDC_TITLE, m_strTitle);
    DDX_Control(pDX, IDC_DATE, m_dateCtrl);
    DDX_Check(pDX, IDC_SET_AS_INBOX, m_bSetAsInbox);
}

void CDlgFolderProp::SetTexts() { LoadLocalizedTexts(*this, kTexts); }

BOOL CDlgFolderProp::OnInitDialog() {
    // Binds m_editMemo and m_dateCtrl, which the steps below write to directly.
    CDialog::OnInitDialog();
    SetTexts();
    m_strTitle = m_pRecord->strTitle;
    m_strAuthor = m_pRecord->strAuthor;
    m_strKeywords = m_pRecord->strKeywords;
    m_editMemo.SetWindowText(m_pRecord->strMemo);
    SetUpDate();
    SetUpInbox();
    // Comes after SetUpInbox, which may set m_bSetAsInbox; this call is what shows that value in
    // the box.
    UpdateData(FALSE);
    return TRUE;
}

void CDlgFolderProp::SetUpDate() {
    // A date outside the calendar's ranges is taken as missing, so the dialog still opens.
    const std::optional<SYSTEMTIME> date =
        RecordDateTime(m_pRecord->strYear, m_pRecord->strMonth, m_pRecord->strDay);
    const SYSTEMTIME time = date ? *date : LocalSystemTime(ModificationTime(m_strTitle));
    m_dateCtrl.SetTime(&time);
}

void CDlgFolderProp::SetUpInbox() {
    const CString file = InboxRegistry::GetInboxRegistryPath();
    std::wcsncpy(m_szIniFile, file, kQdcBufferSize - 1);
    // One reading of the registry for the whole set-up.
    ProfileTransaction step(m_szIniFile);
    const InboxEntry entry = InboxRegistry::FindInboxEntry(m_szIniFile, m_pRecord->strPath);
    m_nInboxIndex = entry.nIndex;
    const BOOL allowed = !InboxRegistry::IsInboxLimitReached(m_szIniFile);
    if (entry.nIndex != -1) {
        m_bSetAsInbox = InboxRegistry::IsMarkedInbox(m_szIniFile, entry.strValue);
    }
    const CString root = DriveRootOf(m_pRecord->strPath);
    // An empty root skips the drive query and counts as no CD-ROM.
    const bool cdrom = !root.IsEmpty() && GetDriveTypeW(root) == DRIVE_CDROM;
    HWND box = ::GetDlgItem(m_hWnd, IDC_SET_AS_INBOX);
    HWND settings = ::GetDlgItem(m_hWnd, IDC_INBOX_SETTINGS);
    if (m_bSetAsInbox) {
        // An inbox stays switchable while the limit is reached, so that it can be switched off.
        ::EnableWindow(box, !cdrom);
        ::EnableWindow(settings, !cdrom);
    } else {
        ::EnableWindow(box, allowed && !cdrom);
        ::EnableWindow(settings, FALSE);
    }
}

void CDlgFolderProp::OnAuthorGlossary() {
    CDlgGlossary dialog(m_strAuthor, FALSE, nullptr);
    if (dialog.DoModal() == IDOK) {
        m_strAuthor = dialog.GetGlossary();
        UpdateData(FALSE);
    }
}

void CDlgFolderProp::OnKeywordsGlossary() {
    CDlgGlossary dialog(m_strKeywords, TRUE, nullptr);
    if (dialog.DoModal() == IDOK) {
        m_strKeywords = dialog.GetGlossary();
        UpdateData(FALSE);
    }
}

void CDlgFolderProp::OnSetAsInbox() {
    // Brings the box's new state into m_bSetAsInbox before the next line uses it.
    UpdateData(TRUE);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_INBOX_SETTINGS), m_bSetAsInbox);
    if (m_nInboxIndex == -1) {
        // The entry is made at the click, not at OK, because the Settings dialog is given its
        // index.
        m_nInboxIndex = InboxRegistry::AppendInboxEntry(m_szIniFile, m_pRecord->strPath);
        if (m_nInboxIndex == -1) {
            ShowInboxNotStored(m_szIniFile);
            // Not registered, so not an inbox: the box says so, and Settings cannot store the
            // settings of a folder the registry has no section for.
            m_bSetAsInbox = FALSE;
            ::SendMessageW(::GetDlgItem(m_hWnd, IDC_SET_AS_INBOX), BM_SETCHECK, BST_UNCHECKED, 0);
            ::EnableWindow(::GetDlgItem(m_hWnd, IDC_INBOX_SETTINGS), FALSE);
        }
    }
}

void CDlgFolderProp::OnInboxSettings() {
    CDlgInboxSet dialog(m_szIniFile, m_nInboxIndex, nullptr);
    dialog.DoModal();
}

void CDlgFolderProp::OnOK() {
    UpdateData(TRUE);
    // The record is filled before the inbox state is stored, so it holds the new texts even when
    // that step keeps the dialog open.
    m_pRecord->strAuthor = m_strAuthor;
    m_pRecord->strKeywords = m_strKeywords;
    m_pRecord->strMemo = m_editMemo.GetWindowText();
    SYSTEMTIME time;
    // Without a valid date the time becomes all zeros, so RecordDateTexts never gets an unset
    // structure.
    if (m_dateCtrl.GetTime(&time) != GDT_VALID) {
        time = SYSTEMTIME();
    }
    const DateTexts texts = RecordDateTexts(time);
    m_pRecord->strYear = texts.year;
    m_pRecord->strMonth = texts.month;
    m_pRecord->strDay = texts.day;

    // SetUpInbox disables the box for a CD-ROM folder, or for a folder that is no inbox once the
    // limit is reached; the registry is then left as it is.
    if (!::IsWindowEnabled(::GetDlgItem(m_hWnd, IDC_SET_AS_INBOX))) {
        EndDialog(IDOK);
        return;
    }
    switch (StoreInboxState()) {
        case InboxStore::Stored:
            EndDialog(IDOK);
            return;
        case InboxStore::NoSource: {
            wchar_t text[kQdcBufferSize] = {};
            QDC_LoadStringFromFile(text, kQDProp, L"IDS_Inbox_Msg_NoSetting", 0);
            QDC_QDAfxMessageBox(text, 0, 0, 0);
            return;
        }
        case InboxStore::Failed:
            ShowInboxNotStored(m_szIniFile);
            return;
    }
}

// The count, the entry and the mark as one step of the registry, so that a dialog of another
// folder storing at the same time loses nothing; no window shows while the step holds the file.
CDlgFolderProp::InboxStore CDlgFolderProp::StoreInboxState() {
    // An index gained inside the step is worth nothing if the step is not stored, so the old one
    // is kept for the way back.
    const int indexBefore = m_nInboxIndex;
    const CString& section = m_pRecord->strPath;
    ProfileTransaction step(m_szIniFile);
    int active = InboxRegistry::GetActiveCount(m_szIniFile);
    // Count and mark are read again inside the step, since another dialog may have changed them
    // after this one opened. Only a real change moves the count: from 2, marking a new inbox gives
    // 3, while OK on a folder already marked writes 2 again.
    const BOOL was = InboxRegistry::IsMarkedInbox(m_szIniFile, section);
    BOOL isWritten = TRUE;
    if (m_bSetAsInbox) {
        // Checked before the first write, so this early return leaves no half-made change behind.
        if (!InboxRegistry::HasInboxSource(m_szIniFile, section)) {
            return InboxStore::NoSource;
        }
        if (m_nInboxIndex == -1) {
            m_nInboxIndex = InboxRegistry::AppendInboxEntry(m_szIniFile, section);
            isWritten = m_nInboxIndex != -1;
        }
        if (isWritten && !was) {
            isWritten = InboxRegistry::MarkInbox(m_szIniFile, section);
            ++active;
        }
    } else if (was) {
        isWritten = InboxRegistry::UnmarkInbox(m_szIniFile, section);
        --active;
    }
    // After a failed write the count is not stored, so an active already raised or lowered for a
    // mark that failed does no harm. It also leaves the failed call as the last one made before
    // GetLastError is read.
    isWritten = isWritten && InboxRegistry::SetActiveCount(m_szIniFile, active);
    if (!isWritten) {
        step.Spoil(GetLastError());
    }
    // Failed writes come through here too: Commit alone decides between Failed and Stored.
    if (!step.Commit()) {
        m_nInboxIndex = indexBefore;  // the entry of this step was not stored either
        return InboxStore::Failed;
    }
    return InboxStore::Stored;
}
