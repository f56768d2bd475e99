/*
 * Runs the inbox settings dialog, from loading one folder's stored settings to checking and saving
 * them. OnInitDialog copies the registry section into the members, and UpdateData carries them to
 * and from the controls. The click handlers pull the controls in before they push the members
 * back, so typed text survives. OnOK writes the settings first and tests for classification
 * templates afterwards, so a refusal at that last test comes after the save.
 */
#include "DlgInboxSet.h"

#include "BrowseFolderCallback.h"
#include "InboxChecks.h"
#include "InboxRegistry.h"
#include "InboxStoreMessage.h"
#include "platform/afx/DataExchange.h"
#include "qdprop/host/LocalizedTexts.h"
#include "platform/afx/FolderBrowser.h"
#include "platform/win32/ModuleLoader.h"
#include "platform/win32/Ole.h"
#include "platform/win32/Profile.h"
#include "platform/win32/ProfileTransaction.h"
#include "platform/win32/ShellFolders.h"
#include "qdprop/resources/Templates.h"
#include "siblings/hostkit/Hostkit.h"
#include "siblings/mailpick/Mailpick.h"

namespace {

using namespace qdprop::ids::inbox;

constexpr const wchar_t* kQDProp = L"QDProp";
constexpr const wchar_t* kBriskoqd = L"Briskoqd";
constexpr const wchar_t* kQDDB = L"QDDB";
constexpr const wchar_t* kQDTree = L"QDTree";
constexpr const wchar_t* kClasstpl = L"Classtpl";

constexpr const wchar_t* kClassificationLibrary = L"Classtpl.dll";
constexpr const char* kTemplateCountFunction = "Category_GetCategoryTemplateCount";
using TemplateCountFn = int (*)();

constexpr const wchar_t* kFallbackFolder = L"C:\\";
// The first flag limits the choice to file system folders, so that SHGetPathFromIDListW has a path
// to give.
constexpr UINT kBrowseFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;

// Texts of OnInitDialog, in order; control 0 is the dialog's caption.
constexpr LocalizedText kTexts[] = {
    {L"IDS_Inbox_TITLE", 0, kQDProp},
    {L"IDS_Inbox_Bring", IDC_BRING, kQDProp},
    {L"IDS_Inbox_AttachEmail", IDC_ATTACH_MAIL, kQDProp},
    {L"IDS_Inbox_AttachFolder", IDC_ATTACH_FOLDER, kQDProp},
    {L"IDS_Inbox_DoDisPatch", IDC_DO_DISPATCH, kQDProp},
    {L"IDS_BROWSE", IDC_BROWSE_MAIL, kQDDB},
    {L"IDS_BROWSE", IDC_BROWSE_LOCAL, kQDDB},
    {L"IDSOK", IDOK, kBriskoqd},
    {L"IDSCANCEL", IDCANCEL, kBriskoqd},
};

// Refreshes a system folder's upper-cased path when the system answers; keeps it otherwise.
void RefreshSystemFolder(int csidl, CString& folder) {
    wchar_t path[MAX_PATH] = {};
    if (SUCCEEDED(SHGetFolderPathW(nullptr, csidl, nullptr, 0, path))) {
        folder = path;
        folder.MakeUpper();
    }
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgInboxSet, CDialog)
ON_BN_CLICKED(IDC_BROWSE_LOCAL, &CDlgInboxSet::OnBrowseLocalFolder)
ON_BN_CLICKED(IDC_BROWSE_MAIL, &CDlgInboxSet::OnBrowseMailFolder)
ON_BN_CLICKED(IDC_ATTACH_FOLDER, &CDlgInboxSet::OnAttachFolder)
ON_BN_CLICKED(IDC_ATTACH_MAIL, &CDlgInboxSet::OnAttachMail)
END_MESSAGE_MAP()

CDlgInboxSet::CDlgInboxSet(CString strIniFile, int nInboxIndex, CWnd* pParent)
    : CDialog(IDD_INBOX_SET, pParent),
      m_strIniFile(std::move(strIniFile)),
      m_nInboxIndex(nInboxIndex) {}

CDlgInboxSet::~CDlgInboxSet() = default;

// UpdateData(TRUE) runs this from controls to members, UpdateData(FALSE) the other way. The mail
// folder's entry and store identifiers have no control; only OnBrowseMailFolder sets them.
void CDlgInboxSet::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_ATTACH_MAIL, m_bAttachMail);
    DDX_Check(pDX, IDC_ATTACH_FOLDER, m_bAttachFolder);
    DDX_Text(pDX, IDC_MAIL_FOLDER, m_strMailFolder);
    DDX_Text(pDX, IDC_LOCAL_FOLDER, m_strLocalFolder);
    DDX_Check(pDX, IDC_DO_DISPATCH, m_bDoDispatch);
}

void CDlgInboxSet::SetTexts() { LoadLocalizedTexts(*this, kTexts); }

BOOL CDlgInboxSet::OnInitDialog() {
    CDialog::OnInitDialog();
    SetTexts();
    InboxSettings s;
    {
        // One reading of the registry: the section's name and its settings.
        ProfileTransaction step(m_strIniFile);
        // The index gives the folder's stored path, which is also the name of its settings
        // section. The block closes the step before the values reach the controls.
        const CString section = InboxRegistry::GetInboxSection(m_strIniFile, m_nInboxIndex);
        s = InboxRegistry::ReadInboxSettings(m_strIniFile, section);
    }
    // The two identifiers are not loaded and stay empty; WriteInboxSettings skips empty ones, so
    // pressing OK without browsing keeps the stored pair.
    m_bAttachMail = s.bAttachMail;
    m_bAttachFolder = s.bAttachFolder;
    m_bDoDispatch = s.bDoDispatch;
    m_strMailFolder = s.strMailFolder;
    m_strLocalFolder = s.strLocalFolder;
    EnableBrowseButtons();
    UpdateData(FALSE);
    return TRUE;
}

void CDlgInboxSet::EnableBrowseButtons() {
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_BROWSE_MAIL), m_bAttachMail);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_BROWSE_LOCAL), m_bAttachFolder);
}

void CDlgInboxSet::OnAttachMail() {
    // This comes first because the button follows m_bAttachMail, which still holds the state from
    // before the click.
    UpdateData(TRUE);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_BROWSE_MAIL), m_bAttachMail);
    UpdateData(FALSE);
}

void CDlgInboxSet::OnAttachFolder() {
    UpdateData(TRUE);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_BROWSE_LOCAL), m_bAttachFolder);
    UpdateData(FALSE);
}

void CDlgInboxSet::OnBrowseMailFolder() {
    // Needed even though the folder may be replaced: the closing UpdateData(FALSE) rewrites every
    // exchanged control and would otherwise undo edits not yet read.
    UpdateData(TRUE);
    if (!IsOutlookInstalled()) {
        ShowMessage(kQDProp, L"IDS_Inbox_MsgNoOutLook", MB_ICONEXCLAMATION);
        return;
    }
    MailFolderInfo info;
    // Zero leaves the name and both identifiers as they were; otherwise the three change together,
    // since the identifiers belong to the named folder.
    if (BrowseMailFolder(&info) != 0) {
        m_strMailFolder = info.strFolderName;
        m_strMailFolderEntryID = info.strEntryID;
        m_strMailFolderStoreID = info.strStoreID;
    }
    UpdateData(FALSE);
}

void CDlgInboxSet::OnBrowseLocalFolder() {
    UpdateData(TRUE);
    const CString chosen = BrowseLocalFolder(m_strLocalFolder);
    if (!chosen.IsEmpty()) {
        m_strLocalFolder = chosen;
    }
    UpdateData(FALSE);
}

CString CDlgInboxSet::BrowseLocalFolder(const CString& current) {
    // The BIF_NEWDIALOGSTYLE chooser needs OLE initialised on this thread before it opens.
    OleInitialize(nullptr);
    CString initial = current;
    if (initial.IsEmpty()) {
        wchar_t documents[MAX_PATH] = {};
        // CSIDL_FLAG_CREATE makes the documents folder if it does not exist yet; if the call
        // fails, the chooser starts at the fallback.
        initial = SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_PERSONAL | CSIDL_FLAG_CREATE, nullptr,
                                             0, documents))
                      ? CString(documents)
                      : CString(kFallbackFolder);
    }
    wchar_t title[kQdcBufferSize] = {};
    QDC_LoadStringFromFile(title, kQDProp, L"IDS_INBOX_BROWSE", 0);
    RefreshSystemFolder(CSIDL_WINDOWS, g_strWindowsDir);
    RefreshSystemFolder(CSIDL_PROGRAM_FILES, g_strProgramFilesDir);

    BROWSEINFOW info;
    info.hwndOwner = m_hWnd;
    info.lpszTitle = title;
    info.ulFlags = kBrowseFlags;
    info.lpfn = BrowseFolderCallback;
    // Points into `initial`, which must stay alive and unchanged until the chooser returns; the
    // callback receives it as its data argument.
    info.lParam = reinterpret_cast<LPARAM>(initial.GetString());
    LPITEMIDLIST chosen = SHBrowseForFolderW(&info);
    if (chosen == nullptr) {
        return CString();
    }
    wchar_t path[MAX_PATH] = {};
    const BOOL hasPath = SHGetPathFromIDListW(chosen, path);
    // The chooser's item list belongs to the caller, so it is freed once the path has been copied
    // out.
    CoTaskMemFree(chosen);
    return hasPath ? CString(path) : CString();
}

void CDlgInboxSet::ShowMessage(LPCWSTR section, LPCWSTR key, UINT style) {
    wchar_t text[kQdcBufferSize] = {};
    QDC_LoadStringFromFile(text, section, key, 0);
    QDC_QDAfxMessageBox(text, style, 0, 0);
}

// A missing library, a missing function and a count of zero look the same to OnOK, which then
// refuses classification.
int CDlgInboxSet::CountClassificationTemplates() {
    HMODULE library = LoadLibraryW(kClassificationLibrary);
    if (library == nullptr) {
        return 0;
    }
    int count = 0;
    if (TemplateCountFn fn = nullptr; GetProcAddressAs(library, kTemplateCountFunction, fn)) {
        // The pointer is valid only while the library is loaded, so the call comes before
        // FreeLibrary.
        count = fn();
    }
    FreeLibrary(library);
    return count;
}

void CDlgInboxSet::OnOK() {
    UpdateData(TRUE);
    if (m_bAttachMail && m_strMailFolder.IsEmpty()) {
        ShowMessage(kQDProp, L"IDS_Inbox_Msg_NoEmailFolder", 0);
        return;
    }
    if (m_bAttachFolder && m_strLocalFolder.IsEmpty()) {
        ShowMessage(kQDProp, L"IDS_Inbox_Msg_NoLocalFolder", 0);
        return;
    }
    const CString section = InboxRegistry::GetInboxSection(m_strIniFile, m_nInboxIndex);
    if (m_bAttachFolder) {
        // The section name is the inbox folder's own path, so a match means the folder would be
        // its own source.
        if (m_strLocalFolder.CompareNoCase(section) == 0) {
            ShowMessage(kQDProp, L"IDS_Inbox_Msg_LoFoSameAsInbox", 0);
            return;
        }
        // Too little room only warns and saving goes on; an unknown answer shows no message.
        if (CheckInboxSpace(section, m_strLocalFolder) == kInboxSpaceShort) {
            ShowMessage(kQDTree, L"IDS_INBOXSETTINGS_WARNING", MB_ICONEXCLAMATION);
        }
    }
    InboxSettings s;
    s.bAttachMail = m_bAttachMail;
    s.strMailFolder = m_strMailFolder;
    s.strMailFolderEntryID = m_strMailFolderEntryID;
    s.strMailFolderStoreID = m_strMailFolderStoreID;
    s.bAttachFolder = m_bAttachFolder;
    s.strLocalFolder = m_strLocalFolder;
    s.bDoDispatch = m_bDoDispatch;
    if (!InboxRegistry::WriteInboxSettings(m_strIniFile, section, s)) {
        ShowInboxNotStored(m_strIniFile);
        return;
    }

    HWND dispatch = ::GetDlgItem(m_hWnd, IDC_DO_DISPATCH);
    // The settings are already stored here with classification on. Without templates the box is
    // cleared and that one key is set back to 0 in the file; the sources stay saved and the dialog
    // stays open.
    if (::SendMessageW(dispatch, BM_GETCHECK, 0, 0) == BST_CHECKED &&
        CountClassificationTemplates() <= 0) {
        ShowMessage(kClasstpl, L"IDS_ERR_NOCATEGORY_TEMPLET", 0);
        ::SendMessageW(dispatch, BM_SETCHECK, BST_UNCHECKED, 0);
        if (!WritePrivateProfileStringW(section, L"DoDispatch", L"0", m_strIniFile)) {
            ShowInboxNotStored(m_strIniFile);
        }
        return;
    }
    EndDialog(IDOK);
}
