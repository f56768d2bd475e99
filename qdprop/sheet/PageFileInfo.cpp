/*
 * Fills the page from the host's record when its window starts, lets the buttons work on the
 * page's own state, and settles the result on OK. LocateDocument comes early because the voice
 * group, the date and the read-only box depend on m_strLocalPath. Add and Record put new sound
 * into a working copy and point m_strVoicePath at it; together with m_bVoiceChanged that tells
 * CommitVoiceMemo what to do. OnOK saves the fields and the memo through SaveInfo, then brings the
 * file's attribute in line with the check box through ApplyReadOnly.
 */
#include "PageFileInfo.h"

#include <cwchar>

#include "FileInfoText.h"
#include "platform/afx/DataExchange.h"
#include "platform/afx/Exception.h"
#include "platform/afx/File.h"
#include "platform/afx/FileDialog.h"
#include "platform/afx/WinApp.h"
#include "platform/win32/AviFile.h"
#include "platform/win32/FileApi.h"
#include "platform/win32/Mci.h"
#include "platform/win32/Profile.h"
#include "platform/win32/ShellFolders.h"
#include "qdprop/HostMessages.h"
#include "qdprop/glossary/DlgGlossary.h"
#include "qdprop/host/LocalizedTexts.h"
#include "qdprop/host/RecordPaths.h"
#include "qdprop/resources/Templates.h"
#include "siblings/hostkit/Hostkit.h"
#include "siblings/voice/Voice.h"

namespace {

using namespace qdprop::ids::info;

constexpr const wchar_t* kSection = L"QDProp";
constexpr const wchar_t* kWorkingCopyName = L"\\QDPropTemp.wav";
// Section and key in the host's voice settings file under which OnAddVoice remembers the last
// chosen sound file.
constexpr const wchar_t* kWaveSection = L"WaveFilePath";
constexpr const wchar_t* kWaveKey = L"Path";
// Pairs of shown text and pattern parted by bars; the double bar ends the list.
constexpr const wchar_t* kWaveFilter = L"WAV Files (*.wav)|*.wav||";

// The page's labels in the order they are set; one buffer serves them all.
constexpr LocalizedText kLabels[] = {
    {L"IDS_TITLE", IDC_TITLE_LABEL},
    {L"IDS_AUTHOR", IDC_AUTHOR_LABEL},
    {L"IDS_KEYWORDS", IDC_KEYWORDS_LABEL},
    {L"IDS_CREATEDATE", IDC_DATE_LABEL},
    {L"IDS_MEMO", IDC_MEMO_LABEL},
    {L"IDS_ADD", IDC_ADD_VOICE},
    {L"IDS_RECORD", IDC_RECORD_VOICE},
    {L"IDS_PLAY", IDC_PLAY_VOICE},
    {L"IDS_DELETE", IDC_DELETE_VOICE},
    {L"IDS_READONLY", IDC_READONLY_LABEL},
    {L"ID_CATEGORYTYPE", IDC_CATEGORY_LABEL},
};

// The rows that move up into the place of the hidden category row, in this order.
constexpr int kRowsBelowCategory[] = {IDC_AUTHOR_LABEL,   IDC_AUTHOR,   IDC_AUTHOR_GLOSSARY,
                                      IDC_KEYWORDS_LABEL, IDC_KEYWORDS, IDC_KEYWORDS_GLOSSARY,
                                      IDC_MEMO_LABEL};

// The buffer starts zeroed, so a lookup that writes nothing gives an empty text.
CString LoadText(const wchar_t* key) {
    wchar_t buffer[kQdcBufferSize] = {};
    QDC_LoadStringFromFile(buffer, kSection, key, 0);
    return CString(buffer);
}

}  // namespace

BEGIN_MESSAGE_MAP(CPageFileInfo, CPropertyPage)
ON_BN_CLICKED(IDC_AUTHOR_GLOSSARY, &CPageFileInfo::OnAuthorGlossary)
ON_BN_CLICKED(IDC_KEYWORDS_GLOSSARY, &CPageFileInfo::OnKeywordsGlossary)
ON_WM_DESTROY()
ON_BN_CLICKED(IDC_ADD_VOICE, &CPageFileInfo::OnAddVoice)
ON_BN_CLICKED(IDC_DELETE_VOICE, &CPageFileInfo::OnDeleteVoice)
ON_BN_CLICKED(IDC_PLAY_VOICE, &CPageFileInfo::OnPlayVoice)
ON_BN_CLICKED(IDC_RECORD_VOICE, &CPageFileInfo::OnRecordVoice)
ON_BN_CLICKED(IDC_READONLY, &CPageFileInfo::OnReadOnlyClicked)
END_MESSAGE_MAP()

CPageFileInfo::CPageFileInfo() : CPropertyPage(IDD_FILE_INFO) {}

// The page keeps the pointer and does not free it: the record must outlive the page, since OnOK
// still writes through it.
CPageFileInfo::CPageFileInfo(FilePropRecord* pRecord, BOOL bAllowMemoEdit)
    : CPropertyPage(IDD_FILE_INFO), m_bAllowMemoEdit(bAllowMemoEdit), m_pRecord(pRecord) {}

CPageFileInfo::~CPageFileInfo() = default;

// Of the values, only author, keywords and title travel through UpdateData. Memo, date and the
// check box are set and read on their controls directly, so an UpdateData(FALSE) leaves them as
// they are.
void CPageFileInfo::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_VOICE_GROUP, m_btnVoiceGroup);
    DDX_Control(pDX, IDC_READONLY, m_chkReadOnly);
    DDX_Control(pDX, IDC_RECORD_VOICE, m_btnRecord);
    DDX_Control(pDX, IDC_PLAY_VOICE, m_btnPlay);
    DDX_Control(pDX, IDC_DELETE_VOICE, m_btnDelete);
    DDX_Control(pDX, IDC_ADD_VOICE, m_btnAdd);
    DDX_Control(pDX, IDC_DATE, m_dateCtrl);
    DDX_Control(pDX, IDC_MEMO, m_editMemo);
    DDX_Text(pDX, IDC_AUTHOR, m_strAuthor);
    DDX_Text(pDX, IDC_KEYWORDS, m_strKeywords);
    DDX_Text(pDX, IDC_TITLE, m_strTitle);
}

BOOL CPageFileInfo::OnInitDialog() {
    // The base call runs the data exchange that binds the control members; before it, calls such
    // as m_editMemo.SetWindowText would have no window.
    CPropertyPage::OnInitDialog();
    if (m_pRecord == nullptr) {
        return TRUE;
    }
    SetTexts();
    // Must precede SetUpVoiceGroup, ShowDate and the status query below, which use the path it
    // finds.
    LocateDocument();
    SetUpVoiceGroup();
    m_strTitle = m_pRecord->strName;
    m_strAuthor = m_pRecord->strAuthor;
    m_strKeywords = m_pRecord->strKeywords;
    m_editMemo.SetWindowText(m_pRecord->strMemo);
    m_editMemo.SetReadOnly(m_bAllowMemoEdit == 0);
    ShowDate();
    UpdateData(FALSE);
    CFileStatus status;
    if (CFile::GetStatus(m_strLocalPath, status) &&
        (status.m_attribute & FILE_ATTRIBUTE_READONLY)) {
        m_chkReadOnly.SetCheck(BST_CHECKED);
    }
    // Runs after SetUpVoiceGroup on purpose: for a server document or a folder without write
    // access it overrides the button states, and for a server document also the memo path, set
    // there.
    SetUpEditing();
    // Taken once the box shows the file's real state; OnOK compares with it to decide whether the
    // host is told.
    m_nInitialReadOnly = m_chkReadOnly.GetCheck();
    ArrangeForCategory();
    return TRUE;
}

void CPageFileInfo::SetTexts() {
    LoadLocalizedTexts(*this, kLabels);
    // The read-only label's text moves onto the check box itself.
    if (CWnd* label = GetDlgItem(IDC_READONLY_LABEL); label != nullptr) {
        m_chkReadOnly.SetWindowText(label->GetWindowText());
        label->ShowWindow(SW_HIDE);
    }
    // The category is shown but not edited here; SaveInfo does not write it back.
    if (CWnd* category = GetDlgItem(IDC_CATEGORY); category != nullptr) {
        category->SetWindowText(m_pRecord->strCategoryType);
    }
}

// Settles where the document lies. For a local document m_strServerPath stays empty; for a server
// one m_strLocalPath is the host's local name for it, and is empty if the host fills in nothing.
void CPageFileInfo::LocateDocument() {
    m_bInServer = QDC_IsFileInServer(m_pRecord->strFolder) != 0;
    m_bPathWriteable = QDC_IsPathWriteable(m_pRecord->strFolder) != 0;
    if (!m_bInServer) {
        m_strLocalPath = LocalFullPath(*m_pRecord);
        return;
    }
    m_strServerPath = ServerPath(*m_pRecord);
    wchar_t buffer[kQdcBufferSize] = {};
    QDC_ServerFileNameToLocalFileName(m_strServerPath, buffer, 0);
    m_strLocalPath = buffer;
}

void CPageFileInfo::ShowDate() {
    // A date that is missing, or that the calendar cannot hold, gives way to the file's
    // modification time, so the page stays usable.
    std::optional<SYSTEMTIME> date =
        RecordDateTime(m_pRecord->strYear, m_pRecord->strMonth, m_pRecord->strDay);
    if (!date) {
        CFileStatus status;
        // A file whose status cannot be read counts as modified at time 0, the start of 1970 in
        // UTC.
        const time_t modified =
            CFile::GetStatus(m_strLocalPath, status) ? status.m_mtime.GetTime() : 0;
        date = LocalSystemTime(modified);
    }
    m_dateCtrl.SetTime(&*date);
}

// Passes over an id that the dialog template does not contain.
void CPageFileInfo::EnableControl(int id, BOOL enable) {
    if (CWnd* control = GetDlgItem(id); control != nullptr) {
        control->EnableWindow(enable);
    }
}

// Handles two special cases, a server document and a local one in a folder that cannot be written.
// For other documents the states from the template and SetUpVoiceGroup stand.
void CPageFileInfo::SetUpEditing() {
    if (m_bInServer) {
        EnableControl(IDC_AUTHOR_GLOSSARY, FALSE);
        EnableControl(IDC_KEYWORDS_GLOSSARY, FALSE);
        m_btnAdd.EnableWindow(TRUE);
        m_btnRecord.EnableWindow(TRUE);
        wchar_t folder[kQdcBufferSize] = {};
        wchar_t name[kQdcBufferSize] = {};
        wchar_t memo[kQdcBufferSize] = {};
        QDC_GetServerAnnoWavFilePath(m_strServerPath, folder, name, memo);
        // A host that names the document as its own server memo names none.
        const BOOL own = IsDocumentFile(memo);
        // Replaces the path SetUpVoiceGroup may have found, so Play uses the host's server memo.
        m_strVoicePath = own ? L"" : memo;
        // For a server document Play depends on the host's list of voice memos, not on a file
        // test.
        m_btnPlay.EnableWindow(
            !own && QDC_IsServerFileExistInListFile(m_strServerPath, kQdcListVoiceMemo) != 0);
        m_btnDelete.EnableWindow(FALSE);
        return;
    }
    if (!m_bPathWriteable) {
        for (int id : {IDC_AUTHOR_GLOSSARY, IDC_KEYWORDS_GLOSSARY, IDC_ADD_VOICE, IDC_RECORD_VOICE,
                       IDC_PLAY_VOICE, IDC_DELETE_VOICE}) {
            EnableControl(id, FALSE);
        }
        // Listening needs no write access, so Play comes back after the loop if a memo is stored.
        m_btnPlay.EnableWindow(QDC_IsFileExist(MemoTarget(), 0) != 0);
        // The disabled box also matters on OK: ApplyReadOnly does not set the attribute while the
        // box is disabled.
        m_chkReadOnly.EnableWindow(FALSE);
    }
}

// Closes the gap left by the category row when the host has no categories. If either label is
// missing, the distance cannot be measured and the layout stays as it is.
void CPageFileInfo::ArrangeForCategory() {
    if (QDC_IsSupportCategory() != 0) {
        return;
    }
    CWnd* categoryLabel = GetDlgItem(IDC_CATEGORY_LABEL);
    CWnd* authorLabel = GetDlgItem(IDC_AUTHOR_LABEL);
    if (categoryLabel == nullptr || authorLabel == nullptr) {
        return;
    }
    CRect categoryRect;
    CRect authorRect;
    categoryLabel->GetWindowRect(categoryRect);
    authorLabel->GetWindowRect(authorRect);
    // Both rectangles are in screen coordinates, so their difference needs no conversion. With the
    // category label at 300 and the author label at 330, the shift is 30 and the rows below move
    // up by 30 pixels.
    const int shift = authorRect.top - categoryRect.top;
    categoryLabel->ShowWindow(SW_HIDE);
    if (CWnd* category = GetDlgItem(IDC_CATEGORY); category != nullptr) {
        category->ShowWindow(SW_HIDE);
    }
    for (int id : kRowsBelowCategory) {
        CWnd* control = GetDlgItem(id);
        if (control == nullptr) {
            continue;
        }
        CRect rect;
        control->GetWindowRect(rect);
        // MoveWindow takes a child's place in its parent's client coordinates, while GetWindowRect
        // gives screen coordinates.
        ScreenToClient(rect);
        rect.OffsetRect(0, -shift);
        control->MoveWindow(rect, TRUE);
    }
    // The memo box grows upwards: its bottom edge stays.
    CRect memo;
    m_editMemo.GetWindowRect(memo);
    ScreenToClient(memo);
    memo.top -= shift;
    m_editMemo.MoveWindow(memo, TRUE);
}

// The field is a reference to a member that DoDataExchange binds, so assigning it and calling
// UpdateData(FALSE) is enough to show the new text.
void CPageFileInfo::EditGlossary(CString& field, BOOL bKeyword) {
    CDlgGlossary dialog(field, bKeyword, nullptr);
    if (dialog.DoModal() != IDOK) {
        return;
    }
    field = dialog.GetGlossary();
    UpdateData(FALSE);
}

void CPageFileInfo::OnAuthorGlossary() {
    EditGlossary(m_strAuthor, FALSE);
}

void CPageFileInfo::OnKeywordsGlossary() {
    EditGlossary(m_strKeywords, TRUE);
}

// Runs on setting and on clearing the box alike, and opens the memo for editing even if the page
// was created without that right. The file's attribute stays untouched until OK.
void CPageFileInfo::OnReadOnlyClicked() {
    m_nReadOnlyCheck = m_chkReadOnly.GetCheck();
    for (int id : {IDC_AUTHOR_GLOSSARY, IDC_KEYWORDS_GLOSSARY, IDC_ADD_VOICE, IDC_RECORD_VOICE}) {
        EnableControl(id, TRUE);
    }
    const BOOL stored = QDC_IsFileExist(MemoTarget(), 0) == 1;
    m_btnPlay.EnableWindow(stored);
    m_btnDelete.EnableWindow(stored);
    m_editMemo.SetReadOnly(FALSE);
}

// Without a record nothing is saved and only the base class acts.
void CPageFileInfo::OnOK() {
    if (m_pRecord != nullptr) {
        SaveInfo();
        // The host hears of an attribute that OK changed, not of a box that reached no file.
        const BOOL changed = ApplyReadOnly();
        const int check = m_chkReadOnly.GetCheck();
        // Both tests are needed. If the box was checked at the start and the attribute was cleared
        // elsewhere meanwhile, OK sets it again: changed is TRUE, but the host already knows this
        // state and gets no message.
        if (changed && check != m_nInitialReadOnly) {
            CWinThread* thread = AfxGetThread();
            if (thread != nullptr && thread->m_pMainWnd != nullptr) {
                // SendMessage returns only after the main window has handled the message, so the
                // host is up to date before the page finishes its OK. The WPARAM is the box's
                // check state.
                thread->m_pMainWnd->SendMessage(WM_QD_READONLY_CHANGED, static_cast<WPARAM>(check),
                                                0);
            }
        }
    }
    CPropertyPage::OnOK();
}

void CPageFileInfo::SaveInfo() {
    SYSTEMTIME date;
    // A control that holds no valid date passes on a SYSTEMTIME with zero in its fields, not
    // uninitialised memory.
    if (m_dateCtrl.GetTime(&date) != GDT_VALID) {
        date = SYSTEMTIME();
    }
    const DateTexts texts = RecordDateTexts(date);
    m_pRecord->strAuthor = m_strAuthor;
    m_pRecord->strKeywords = m_strKeywords;
    m_pRecord->strYear = texts.year;
    m_pRecord->strMonth = texts.month;
    m_pRecord->strDay = texts.day;
    m_pRecord->strMemo = m_editMemo.GetWindowText();
    CommitVoiceMemo();
}

// Compares the box with the file's attribute as it is now, not as it was when the page started,
// and writes only if they differ. A file whose status cannot be read is left alone.
BOOL CPageFileInfo::ApplyReadOnly() {
    m_nReadOnlyCheck = m_chkReadOnly.GetCheck();
    CFileStatus status;
    if (!CFile::GetStatus(m_strLocalPath, status)) {
        return FALSE;
    }
    const bool readOnly = (status.m_attribute & FILE_ATTRIBUTE_READONLY) != 0;
    if (m_nReadOnlyCheck == BST_CHECKED) {
        if (readOnly || !m_chkReadOnly.IsWindowEnabled()) {
            return FALSE;
        }
        // The other attribute bits are kept: an archive file with 0x20 becomes 0x21, and clearing
        // below turns 0x21 back into 0x20. The call returns zero when the system refuses, so the
        // host is then not told.
        return ::SetFileAttributesW(m_strLocalPath,
                                    ::GetFileAttributesW(m_strLocalPath) | FILE_ATTRIBUTE_READONLY);
    }
    if (!readOnly) {
        return FALSE;
    }
    return ::SetFileAttributesW(m_strLocalPath,
                                ::GetFileAttributesW(m_strLocalPath) & ~FILE_ATTRIBUTE_READONLY);
}

// Asks the host's database on each call, so the answer is current at the time of use. The zeroed
// buffer gives an empty path if nothing is filled in.
CString CPageFileInfo::MemoTarget() const {
    wchar_t buffer[kQdcBufferSize] = {};
    QDC_DBGetPropertyInfo(m_strLocalPath, kQdcPropertyVoiceMemo, buffer, kQdcBufferSize);
    // A memo place that is the document's own file is no memo: OK would delete or replace it.
    return IsDocumentFile(buffer) ? CString() : CString(buffer);
}

BOOL CPageFileInfo::IsDocumentFile(const CString& path) const {
    return win32::IsSameFile(path, m_strLocalPath) ? TRUE : FALSE;
}

// Joins the texts without a check. With an empty m_strTempFolder the result is not a working copy,
// so code that writes or deletes it tests the folder first.
CString CPageFileInfo::WorkingCopy() const {
    return m_strTempFolder + kWorkingCopyName;
}

void CPageFileInfo::SetUpVoiceGroup() {
    // Returning here leaves m_strTempFolder empty, which keeps any later step from making a
    // working copy.
    if (QDC_IsSupportVoiceMemo() == 0) {
        for (int id : {IDC_ADD_VOICE, IDC_DELETE_VOICE, IDC_PLAY_VOICE, IDC_RECORD_VOICE,
                       IDC_VOICE_GROUP, IDC_VOICE_INFO}) {
            if (CWnd* control = GetDlgItem(id); control != nullptr) {
                control->ShowWindow(SW_HIDE);
            }
        }
        return;
    }
    // Pictures and documents can carry a voice memo; a sound recording shows its own format
    // instead. Other kinds keep the group as the template has it.
    switch (m_pRecord->nKind) {
        case kKindPicture:
        case kKindDocument: {
            m_btnVoiceGroup.SetWindowText(LoadText(L"IDS_FILEINFO_VOICE_MEMO"));
            if (CWnd* info = GetDlgItem(IDC_VOICE_INFO); info != nullptr) {
                info->ShowWindow(SW_HIDE);
            }
            wchar_t folder[kQdcBufferSize] = {};
            QDC_GetQDFilePath(kQdcWorkFolder, folder);
            m_strTempFolder = folder;
            // A document that is the working copy itself gets none: Add and Record would
            // overwrite it.
            if (IsDocumentFile(WorkingCopy())) {
                m_strTempFolder.Empty();
            }
            // A working copy that an earlier sheet left is another document's sound.
            if (!m_strTempFolder.IsEmpty()) {
                ::DeleteFileW(WorkingCopy());
            }
            const CString target = MemoTarget();
            if (QDC_IsFileExist(target, 0) == 1) {
                // m_bVoiceChanged stays FALSE here, so an OK without further action does not copy
                // the stored memo onto itself.
                m_strVoicePath = target;
            } else {
                m_btnPlay.EnableWindow(FALSE);
                m_btnDelete.EnableWindow(FALSE);
            }
            break;
        }
        case kKindSound:
            m_btnVoiceGroup.SetWindowText(LoadText(L"IDS_FILEINFO_VOICE_INFO"));
            for (CButton* button : {&m_btnAdd, &m_btnDelete, &m_btnPlay, &m_btnRecord}) {
                button->ShowWindow(SW_HIDE);
            }
            ShowAudioInfo();
            break;
        default:
            break;
    }
}

// Finds the first audio stream of the file and shows its channels, sample rate and bits. The
// streams and the file are released before AVIFileExit closes the library.
void CPageFileInfo::ShowAudioInfo() {
    AVIFileInit();
    PCMWAVEFORMAT format;
    bool found = false;
    PAVIFILE file = nullptr;
    // While the file is open, others may read it but not write to it.
    if (AVIFileOpenW(&file, m_strLocalPath, OF_READ | OF_SHARE_DENY_WRITE, nullptr) == AVIERR_OK) {
        AVIFILEINFOW fileInfo;
        if (AVIFileInfoW(file, &fileInfo, sizeof fileInfo) == AVIERR_OK) {
            PAVISTREAM audio = nullptr;
            // The index counts streams of the audio type, while dwStreams counts streams of any
            // type, so it is an upper bound; the first index without an audio stream ends the
            // search.
            for (DWORD i = 0; i < fileInfo.dwStreams && audio == nullptr; ++i) {
                PAVISTREAM stream = nullptr;
                AVISTREAMINFOW streamInfo;
                if (AVIFileGetStream(file, &stream, streamtypeAUDIO, static_cast<LONG>(i)) !=
                        AVIERR_OK ||
                    AVIStreamInfoW(stream, &streamInfo, sizeof streamInfo) != AVIERR_OK) {
                    AVIStreamRelease(stream);
                    break;
                }
                if (streamInfo.fccType == streamtypeAUDIO) {
                    audio = stream;
                } else {
                    AVIStreamRelease(stream);
                }
            }
            LONG size = 0;
            // A format block shorter than the record lacks fields the line needs.
            if (audio != nullptr && AVIStreamReadFormat(audio, 0, nullptr, &size) == AVIERR_OK &&
                size >= static_cast<LONG>(sizeof format)) {
                // The first call, without a buffer, asked only for the size. An 18-byte
                // WAVEFORMATEX is cut to the 16 bytes of PCMWAVEFORMAT; a bare 14-byte WAVEFORMAT,
                // which has no bits per sample, was refused above.
                size = sizeof format;
                found = AVIStreamReadFormat(audio, 0, &format, &size) == AVIERR_OK &&
                        size == static_cast<LONG>(sizeof format);
            }
            AVIStreamRelease(audio);
        }
        AVIFileRelease(file);
    }
    AVIFileExit();
    // format has been filled only if found is true; otherwise the line keeps its present text.
    if (!found) {
        return;
    }
    const CString text = AudioFormatText(
        format.nChannels, static_cast<int>(format.nSamplesPerSec), format.wBitsPerSample,
        LoadText(L"IDS_FILEINFO_AUDIO_MONO"), LoadText(L"IDS_FILEINFO_AUDIO_STEREO"),
        LoadText(L"IDS_FILEINFO_AUDIO_BIT"));
    if (CWnd* info = GetDlgItem(IDC_VOICE_INFO); info != nullptr) {
        info->SetWindowText(text);
    }
}

void CPageFileInfo::OnAddVoice() {
    wchar_t settings[kQdcBufferSize] = {};
    QDC_GetQDINIFileNameEx(kQdcVoiceSettingsFile, settings);
    wchar_t lastPath[kQdcBufferSize] = {};
    // Without a settings file no earlier path is read, and below none is stored.
    if (settings[0] != 0) {
        GetPrivateProfileStringW(kWaveSection, kWaveKey, L"", lastPath, kQdcBufferSize, settings);
    }
    wchar_t name[kQdcBufferSize] = {};
    wchar_t folder[kQdcBufferSize] = {};
    QDC_GetNoPathName(lastPath, name);
    QDC_GetPathName(lastPath, folder);
    // With no remembered file the dialog starts in the person's documents folder.
    if (name[0] == 0) {
        wchar_t documents[MAX_PATH] = {};
        if (SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT,
                                       documents))) {
            std::wcscpy(folder, documents);
        }
    }
    CFileDialog dialog(TRUE, nullptr, name, OFN_HIDEREADONLY, kWaveFilter, nullptr);
    // The dialog gets only a pointer, so the folder buffer must live until DoModal returns.
    dialog.m_ofn.lpstrInitialDir = folder;
    if (dialog.DoModal() != IDOK) {
        return;
    }
    const CString chosen = dialog.GetPathName();
    if (QDC_IsFileExist(chosen, 0) == 0) {
        wchar_t message[kQdcBufferSize] = {};
        QDC_LoadStringFromFile(message, kSection, L"IDS_WAVNOTEXIST", 0);
        QDC_QDAfxMessageBox(message, 0, 0, 0);
        return;
    }
    // Without a folder for working files there is no working copy to make.
    if (m_strTempFolder.IsEmpty()) {
        return;
    }
    // A failed copy (a device or FIFO chosen, a full disk) changes nothing but is told.
    if (!::CopyFileW(chosen, WorkingCopy(), FALSE)) {
        ReportCopyFailure(chosen);
        return;
    }
    m_strVoicePath = WorkingCopy();
    m_bWorkingCopyMade = TRUE;
    if (settings[0] != 0) {
        // The path is remembered only after a successful copy, so the next dialog opens at a file
        // that worked.
        WritePrivateProfileStringW(kWaveSection, kWaveKey, chosen, settings);
    }
    m_btnPlay.EnableWindow(TRUE);
    m_btnDelete.EnableWindow(TRUE);
    m_bVoiceChanged = TRUE;
}

// First tries the wave device through MCI, showing the system's error text on failure; that short
// recording is thrown away. The sound that is kept comes from QDVoiceRecord.
void CPageFileInfo::OnRecordVoice() {
    const auto showError = [](MCIERROR error) {
        wchar_t text[kQdcBufferSize] = {};
        mciGetErrorStringW(error, text, kQdcBufferSize);
        QDC_QDAfxMessageBox(text, 0, 0, 0);
    };
    // Zero means that no device was opened, so stop and close are skipped below.
    MCIDEVICEID device = 0;
    MCI_OPEN_PARMSW open;
    open.lpstrDeviceType = L"waveaudio";
    open.lpstrElementName = L"";
    if (const MCIERROR error = mciSendCommandW(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT,
                                               reinterpret_cast<DWORD_PTR>(&open));
        error != 0) {
        showError(error);
    } else {
        device = open.wDeviceID;
    }
    MCI_RECORD_PARMS record;
    record.dwCallback = reinterpret_cast<DWORD_PTR>(m_hWnd);
    const MCIERROR recordError =
        mciSendCommandW(device, MCI_RECORD, 0, reinterpret_cast<DWORD_PTR>(&record));
    if (recordError != 0) {
        showError(recordError);
    }
    if (device != 0) {
        MCI_GENERIC_PARMS generic;
        // MCI_WAIT lets the stop finish before the close, and the trial device is closed before
        // QDVoiceRecord starts.
        mciSendCommandW(device, MCI_STOP, MCI_WAIT, reinterpret_cast<DWORD_PTR>(&generic));
        mciSendCommandW(device, MCI_CLOSE, 0, reinterpret_cast<DWORD_PTR>(&generic));
    }
    if (recordError != 0 || m_strTempFolder.IsEmpty()) {
        return;
    }
    // Set before the recording is known to succeed. If QDVoiceRecord returns 0 and no working copy
    // was made earlier, MemoToCommit treats this path as no memo.
    m_strVoicePath = WorkingCopy();
    if (QDVoiceRecord(m_strVoicePath) != 0) {
        m_bWorkingCopyMade = TRUE;
        m_bVoiceChanged = TRUE;
        m_btnPlay.EnableWindow(TRUE);
        m_btnDelete.EnableWindow(TRUE);
    }
}

void CPageFileInfo::OnPlayVoice() {
    if (QDC_IsFileExist(m_strVoicePath, 0) != 0) {
        QDVoicePlay(m_strVoicePath);
    }
}

// Deletes no file. The empty path together with m_bVoiceChanged makes CommitVoiceMemo remove the
// stored memo on OK; leaving the sheet without OK keeps it.
void CPageFileInfo::OnDeleteVoice() {
    m_strVoicePath.Empty();
    m_btnPlay.EnableWindow(FALSE);
    m_btnDelete.EnableWindow(FALSE);
    m_bVoiceChanged = TRUE;
}

CString CPageFileInfo::MemoToCommit() const {
    if (!m_bWorkingCopyMade && !m_strTempFolder.IsEmpty() && m_strVoicePath == WorkingCopy()) {
        return CString();
    }
    return m_strVoicePath;
}

void CPageFileInfo::ReportCopyFailure(const CString& from) const {
    // The string file's text, else the English one.
    wchar_t text[kQdcBufferSize] = L"The WAV file could not be copied.";
    QDC_LoadStringFromFile(text, kSection, L"IDS_WAVCOPYFAILED", 0);
    const CString message = CString(text) + L"\n" + from;
    QDC_QDAfxMessageBox(message, MB_ICONEXCLAMATION, 0, 0);
}

// Brings the stored memo in line with the page. With a memo already stored, a change deletes or
// overwrites it; with none stored, the page's sound is moved into place, so the working copy is
// gone afterwards.
void CPageFileInfo::CommitVoiceMemo() {
    const CString target = MemoTarget();
    // An empty target (none named, or a path too long for the host's buffer) is never acted on.
    if (target.IsEmpty()) {
        return;
    }
    const CString memo = MemoToCommit();
    // The document's own file is never moved or copied as its memo.
    if (IsDocumentFile(memo)) {
        return;
    }
    if (QDC_IsFileExist(target, 0) == 1) {
        if (!m_bVoiceChanged) {
            return;
        }
        CFileStatus status;
        if (CFile::GetStatus(target, status) && (status.m_attribute & FILE_ATTRIBUTE_READONLY)) {
            // Overwriting or deleting a read-only file would fail, so the attribute is cleared
            // first. As in MFC, the zero time tells SetStatus to leave the file's times alone.
            status.m_attribute &= static_cast<BYTE>(~FILE_ATTRIBUTE_READONLY);
            status.m_mtime = CTime();
            try {
                CFile::SetStatus(target, status);
            } catch (const CFileException&) {
                // Not reported: the copy or delete below then fails quietly too.
            }
        }
        // An empty memo after a change means that the person deleted it.
        if (memo.IsEmpty()) {
            ::DeleteFileW(target);
        } else if (!::CopyFileW(memo, target, FALSE)) {
            ReportCopyFailure(memo);
        }
        return;
    }
    // No memo is stored and the page has none to store, so there is nothing to do.
    if (memo.IsEmpty() || QDC_IsFileExist(memo, 0) == 0) {
        return;
    }
    try {
        CFile::Rename(memo, target);
    } catch (const CFileException& e) {
        e.ReportError(MB_OK);
    }
}
