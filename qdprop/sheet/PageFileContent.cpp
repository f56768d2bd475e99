#include "PageFileContent.h"

#include "FileContentText.h"
#include "platform/afx/DataExchange.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/win32/FileApi.h"
#include "platform/win32/TimeApi.h"
#include "qdprop/host/LocalizedTexts.h"
#include "qdprop/host/RecordPaths.h"
#include "qdprop/resources/Templates.h"
#include "siblings/hostkit/Hostkit.h"

namespace {

constexpr int IDC_UNIT = 1045;
constexpr int IDC_WIDTH_MARK = 1046;
constexpr int IDC_HEIGHT_MARK = 1047;
constexpr int IDC_UNIT_LABEL = 1044;
constexpr int IDC_FILENAME_LABEL = 1034;
constexpr int IDC_FILENAME = 1039;
constexpr int IDC_TYPE_LABEL = 1035;
constexpr int IDC_TYPE = 1040;
constexpr int IDC_RESOLUTION_LABEL = 1036;
constexpr int IDC_RESOLUTION = 1041;
constexpr int IDC_SIZE_LABEL = 1037;
constexpr int IDC_SIZE = 1043;
constexpr int IDC_GROUP = 1053;
constexpr int IDC_CREATE_LABEL = 1038;
constexpr int IDC_CREATE = 1042;
constexpr int IDC_MODIFY_LABEL = 1051;
constexpr int IDC_MODIFY = 1052;

constexpr LocalizedText kCaptions[] = {
    {L"IDS_FILENAME", IDC_FILENAME_LABEL}, {L"IDS_RESOLUTION", IDC_RESOLUTION_LABEL},
    {L"IDS_IMAGETYPE", IDC_TYPE_LABEL},    {L"IDS_CREATEDATE", IDC_CREATE_LABEL},
    {L"IDS_MODIFYDATE", IDC_MODIFY_LABEL}, {L"IDS_FILESIZE", IDC_SIZE_LABEL},
    {L"IDS_UNIT", IDC_UNIT_LABEL},         {L"IDS_FILECONTENTTITLE", 0},
};

// The rows below the resolution row, moved up when the resolution row is hidden.
constexpr int kRowsBelowResolution[] = {IDC_TYPE_LABEL,   IDC_TYPE,          IDC_CREATE_LABEL,
                                        IDC_CREATE,       IDC_MODIFY_LABEL, IDC_MODIFY,
                                        IDC_SIZE_LABEL,   IDC_SIZE};

constexpr const wchar_t* kUnitKeys[] = {L"IDS_FILECONTENT_UNIT_PIXEL", L"IDS_FILECONTENT_UNIT_INCH",
                                        L"IDS_FILECONTENT_UNIT_CM"};

// A file time as the page shows it: to local time, to calendar fields, to a calendar time.
CString FileTimeText(const FILETIME& utc) {
    FILETIME local;
    SYSTEMTIME fields;
    if (!FileTimeToLocalFileTime(&utc, &local) || !FileTimeToSystemTime(&local, &fields)) {
        return CString();
    }
    return DateText(CTime(fields));
}

CString RecordDateText(const CString& year, const CString& month, const CString& day) {
    return DateText(CTime(DecimalValue(year), DecimalValue(month), DecimalValue(day), 0, 0, 0));
}

}  // namespace

BEGIN_MESSAGE_MAP(CPageFileContent, CPropertyPage)
    ON_CBN_SELCHANGE(IDC_UNIT, &CPageFileContent::OnSelChangeUnit)
END_MESSAGE_MAP()

CPageFileContent::CPageFileContent(FilePropRecord* pRecord)
    : CPropertyPage(IDD_FILE_CONTENT), m_pRecord(pRecord) {
    InitMetrics();
}

CPageFileContent::~CPageFileContent() = default;

void CPageFileContent::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_UNIT, m_comboUnit);
    DDX_Text(pDX, IDC_FILENAME, m_strFileName);
    DDX_Text(pDX, IDC_SIZE, m_strFileSize);
    DDX_Text(pDX, IDC_RESOLUTION, m_strResolution);
    DDX_Text(pDX, IDC_TYPE, m_strImageType);
    DDX_Text(pDX, IDC_CREATE, m_strCreateDate);
    DDX_Text(pDX, IDC_MODIFY, m_strModifyDate);
}

BOOL CPageFileContent::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    ArrangeForKind();
    LoadCaptions();
    InitUnits();
    BOOL bInServer = FALSE;
    BOOL bLocalCopy = FALSE;
    ResolveLocation(&bInServer, &bLocalCopy);
    LoadPicture(bInServer, bLocalCopy);
    // A stored date the calendar cannot hold throws here: the framework reports it and the
    // texts below never reach their controls.
    LoadDatesAndSize(bInServer, bLocalCopy);
    UpdateData(FALSE);
    return TRUE;
}

bool CPageFileContent::IsPicture() const {
    return m_pRecord != nullptr && m_pRecord->nKind == kKindPicture;
}

void CPageFileContent::InitMetrics() {
    m_nUnit = 0;
    m_bFitWidth = FALSE;
    ResetDpiToScreen();
}

void CPageFileContent::ResetDpiToScreen() {
    HDC screen = ::GetDC(nullptr);
    m_nDpiX = ::GetDeviceCaps(screen, LOGPIXELSX);
    m_nDpiY = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);
}

void CPageFileContent::ArrangeForKind() {
    if (m_pRecord == nullptr || m_pRecord->nKind == kKindPicture) {
        return;
    }
    CWnd* resolutionLabel = GetDlgItem(IDC_RESOLUTION_LABEL);
    if (resolutionLabel == nullptr) {
        return;
    }
    resolutionLabel->ShowWindow(SW_HIDE);
    CWnd* resolution = GetDlgItem(IDC_RESOLUTION);
    if (resolution == nullptr) {
        return;
    }
    resolution->ShowWindow(SW_HIDE);
    CWnd* typeLabel = GetDlgItem(IDC_TYPE_LABEL);
    if (typeLabel == nullptr) {
        return;
    }
    CRect typeRect;
    CRect resolutionRect;
    typeLabel->GetWindowRect(typeRect);
    resolutionLabel->GetWindowRect(resolutionRect);
    const int dy = typeRect.top - resolutionRect.top;
    for (int id : kRowsBelowResolution) {
        ShiftControlUp(id, dy);
    }
    if (CWnd* group = GetDlgItem(IDC_GROUP); group != nullptr) {
        CRect rect;
        group->GetWindowRect(rect);
        ScreenToClient(rect);
        rect.bottom -= dy;
        group->MoveWindow(rect, TRUE);
    }
}

void CPageFileContent::ShiftControlUp(int id, int dy) {
    CWnd* control = GetDlgItem(id);
    if (control == nullptr) {
        return;
    }
    CRect rect;
    control->GetWindowRect(rect);
    ScreenToClient(rect);
    rect.OffsetRect(0, -dy);
    control->MoveWindow(rect, TRUE);
}

void CPageFileContent::LoadCaptions() { LoadLocalizedTexts(*this, kCaptions); }

void CPageFileContent::InitUnits() {
    if (IsPicture()) {
        for (const wchar_t* key : kUnitKeys) {
            wchar_t buffer[kQdcBufferSize] = {};
            QDC_LoadStringFromFile(buffer, L"QDProp", key, 0);
            m_comboUnit.AddString(buffer);
        }
        m_comboUnit.SetCurSel(m_nUnit);
        return;
    }
    for (int id : {IDC_UNIT, IDC_UNIT_LABEL, IDC_RESOLUTION_LABEL, IDC_RESOLUTION}) {
        if (CWnd* control = GetDlgItem(id); control != nullptr) {
            control->ShowWindow(SW_HIDE);
        }
    }
    wchar_t buffer[kQdcBufferSize] = {};
    QDC_LoadStringFromFile(buffer, L"QDProp", L"IDS_DOCUMENT_TYPE", 0);
    if (CWnd* typeLabel = GetDlgItem(IDC_TYPE_LABEL); typeLabel != nullptr) {
        typeLabel->SetWindowText(buffer);
    }
}

void CPageFileContent::ResolveLocation(BOOL* bInServer, BOOL* bLocalCopy) {
    *bInServer = QDC_IsFileInServer(m_pRecord->strFolder) != 0;
    *bLocalCopy = FALSE;
    if (!*bInServer) {
        m_strFileName = LocalFullPath(*m_pRecord);
        return;
    }
    m_strServerPath = ServerPath(*m_pRecord);
    wchar_t buffer[kQdcBufferSize] = {};
    QDC_ServerFileNameToLocalFileName(m_strServerPath, buffer, 0);
    m_strLocalPath = buffer;
    m_strFileName = m_strServerPath;
    WIN32_FIND_DATAW found;
    HANDLE find = m_strLocalPath.IsEmpty() ? INVALID_HANDLE_VALUE
                                           : ::FindFirstFileW(m_strLocalPath, &found);
    if (find != INVALID_HANDLE_VALUE) {
        *bLocalCopy = TRUE;
        ::FindClose(find);
    }
}

void CPageFileContent::LoadPicture(BOOL bInServer, BOOL bLocalCopy) {
    if (!bInServer) {
        m_nWidth = m_pRecord->nWidth;
        m_nHeight = m_pRecord->nHeight;
    } else {
        // The size of a local copy comes from the picture in it, which the preview reads.
        (void)bLocalCopy;
        m_nWidth = -1;
        m_nHeight = -1;
    }
    if (IsPicture()) {
        ShowDimensions();
    }
    m_strImageType = m_pRecord->strImageType;
    if (IsPicture()) {
        m_nDpiX = PelsPerMeterToDpi(m_pRecord->nXPelsPerMeter);
        m_nDpiY = PelsPerMeterToDpi(m_pRecord->nYPelsPerMeter);
        m_strResolution = ResolutionText(m_nDpiX, m_nDpiY);
        if (m_nDpiX <= 0 || m_nDpiY <= 0) {
            ResetDpiToScreen();
            m_strResolution.Empty();
        }
    }
    if (bInServer && !bLocalCopy) {
        m_nDpiX = 0;
        m_nDpiY = 0;
        m_strResolution.Empty();
    }
}

void CPageFileContent::ShowDimensions() {
    CWnd* widthMark = GetDlgItem(IDC_WIDTH_MARK);
    CWnd* heightMark = GetDlgItem(IDC_HEIGHT_MARK);
    if (m_nWidth != -1 && m_nHeight != -1) {
        const auto [width, height] =
            DimensionTexts(m_nWidth, m_nHeight, static_cast<SizeUnit>(m_nUnit), m_nDpiX, m_nDpiY);
        if (widthMark != nullptr) {
            widthMark->SetWindowText(width);
        }
        if (heightMark != nullptr) {
            heightMark->SetWindowText(height);
        }
    }
    if (widthMark != nullptr) {
        widthMark->Invalidate(TRUE);
    }
    if (heightMark != nullptr) {
        heightMark->Invalidate(TRUE);
    }
}

void CPageFileContent::OnSelChangeUnit() {
    const int selection = m_comboUnit.GetCurSel();
    if (selection == -1 || selection == m_nUnit || selection > 2) {
        return;
    }
    m_nUnit = selection;
    ShowDimensions();
}

void CPageFileContent::LoadDatesAndSize(BOOL bInServer, BOOL bLocalCopy) {
    if (bInServer && !bLocalCopy) {
        m_strCreateDate = RecordDateText(m_pRecord->strYear, m_pRecord->strMonth, m_pRecord->strDay);
        m_strModifyDate =
            RecordDateText(m_pRecord->strModYear, m_pRecord->strModMonth, m_pRecord->strModDay);
        // The record has no size field; the host puts the byte count in nHeight here.
        m_strFileSize = SizeText(m_pRecord->nHeight);
        return;
    }
    const CString& path = bInServer ? m_strLocalPath : m_strFileName;
    WIN32_FIND_DATAW found;
    HANDLE find = ::FindFirstFileW(path, &found);
    if (find == INVALID_HANDLE_VALUE) {
        return;
    }
    // Closed before the texts are made: a time the calendar cannot hold throws.
    ::FindClose(find);
    m_strCreateDate = FileTimeText(found.ftCreationTime);
    m_strModifyDate = FileTimeText(found.ftLastWriteTime);
    const int64_t size = (static_cast<int64_t>(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
    m_strFileSize = SizeText(size);
}
