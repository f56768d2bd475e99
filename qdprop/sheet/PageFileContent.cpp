/*
 * Fills a property page with a record's path, type, dates, size and preview and, for pictures, its
 * resolution and dimension marks. Initialization first settles whether the file is off the server,
 * on it with a local copy, or on it without one; that decides where sizes and dates come from. The
 * preview is then fitted to its frame and the resulting rectangle kept in m_rcPreview, which
 * positions both the image and the marks. Texts gather in members and reach their controls with
 * the closing UpdateData. A later unit change only rewrites the mark texts and repaints them.
 */
#include "PageFileContent.h"

#include <algorithm>
#include <optional>

#include "FileContentText.h"
#include "PreviewFit.h"
#include "platform/afx/DataExchange.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiPlus.h"
#include "platform/win32/FileApi.h"
#include "platform/win32/TimeApi.h"
#include "qdprop/host/LocalizedTexts.h"
#include "qdprop/host/RecordPaths.h"
#include "qdprop/resources/Templates.h"
#include "siblings/hostkit/Hostkit.h"
#include "siblings/imaging/Dib.h"
#include "siblings/imaging/ImageOps.h"
#include "siblings/imaging/PIsm.h"

namespace {

using namespace qdprop::ids::content;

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

// The order must match SizeUnit, because the combo's selected index is cast straight to that type.
constexpr const wchar_t* kUnitKeys[] = {L"IDS_FILECONTENT_UNIT_PIXEL", L"IDS_FILECONTENT_UNIT_INCH",
                                        L"IDS_FILECONTENT_UNIT_CM"};

// The imaging library's arguments for opening a local copy and drawing a bitmap.
constexpr int kOpenFlags = 15;
constexpr int kOpenReserved = 0;
constexpr int kDrawMode = 1;

// The marks: ticks 8 pixels long, the mark's line halfway along them; a mark shorter than
// kMinMarkLength is drawn at that length.
constexpr int kTickLength = 8;
constexpr int kMarkOffset = 4;
constexpr int kMinMarkLength = 2;

// What the frame shows, and its window text says in full, when the imaging library has no
// decoders to make the preview with: lines short enough for the frame at the dialog font.
constexpr const wchar_t* kNoPreviewDrawn = L"No preview:\ncannot load\nthe decoders";
constexpr const wchar_t* kNoPreviewText = L"No preview: ";
constexpr int kProblemBufferSize = 520;

// A file time as the page shows it: to local time, to calendar fields, to a calendar time.
CString FileTimeText(const FILETIME& utc) {
    FILETIME local;
    SYSTEMTIME fields;
    if (!FileTimeToLocalFileTime(&utc, &local) || !FileTimeToSystemTime(&local, &fields)) {
        return CString();
    }
    return DateText(CTime(fields));
}

// A date the record does not have is no date; one it has must be a date the calendar holds.
CString RecordDateText(const CString& year, const CString& month, const CString& day) {
    if (IsNoStoredDate(year)) {
        return CString();
    }
    return DateText(CTime(DecimalValue(year), DecimalValue(month), DecimalValue(day), 0, 0, 0));
}

}  // namespace

BEGIN_MESSAGE_MAP(CPageFileContent, CPropertyPage)
    ON_WM_DRAWITEM()
    ON_CBN_SELCHANGE(IDC_UNIT, &CPageFileContent::OnSelChangeUnit)
END_MESSAGE_MAP()

CPageFileContent::CPageFileContent(FilePropRecord* pRecord)
    : CPropertyPage(IDD_FILE_CONTENT), m_pRecord(pRecord) {
    InitMetrics();
}

CPageFileContent::~CPageFileContent() {
    // m_hDib has two possible owners. When m_pIsm is set the bitmap belongs to it, and deleting
    // both would release the bitmap twice.
    if (m_pIsm != nullptr) {
        delete m_pIsm;  // the preview's bitmap goes with it
        return;
    }
    // Received from the rescaling of the host's bitmap: the page's own.
    ISM_DeleteDIB(m_hDib);
}

// The base OnInitDialog triggers the first exchange, which attaches m_comboUnit to its control;
// InitUnits relies on that. The texts are still empty then and are sent again at the end of
// initialization.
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

// The order matters: ResolveLocation sets the paths and flags that the picture and date steps
// read, and InitUnits follows LoadCaptions because it replaces one of the captions.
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

// Starts in pixels at the screen's resolution, so the members hold usable values before the record
// has been read.
void CPageFileContent::InitMetrics() {
    m_nUnit = 0;
    m_bFitWidth = FALSE;
    ResetDpiToScreen();
}

// A null window gives the device context of the whole screen. Besides setting the starting values,
// this is the fallback for a picture whose record has no usable resolution.
void CPageFileContent::ResetDpiToScreen() {
    HDC screen = ::GetDC(nullptr);
    m_nDpiX = ::GetDeviceCaps(screen, LOGPIXELSX);
    m_nDpiY = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);
}

// Applies to records other than pictures: hides the resolution row and closes the gap it leaves. A
// missing label or value control ends the work early, with the rows below unmoved.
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
    // Both rectangles are in screen coordinates, but only their difference is used, so it holds in
    // client coordinates too. Tops at 140 and 120 give 20, and each row below moves up by 20
    // pixels.
    const int dy = typeRect.top - resolutionRect.top;
    for (int id : kRowsBelowResolution) {
        ShiftControlUp(id, dy);
    }
    if (CWnd* group = GetDlgItem(IDC_GROUP); group != nullptr) {
        CRect rect;
        group->GetWindowRect(rect);
        ScreenToClient(rect);
        // Only the bottom edge rises, so the group box shrinks by the height of the removed row
        // and keeps its top.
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
    // MoveWindow places a child in its parent's client coordinates, while GetWindowRect reports
    // screen coordinates.
    ScreenToClient(rect);
    rect.OffsetRect(0, -dy);
    control->MoveWindow(rect, TRUE);
}

void CPageFileContent::LoadCaptions() { LoadLocalizedTexts(*this, kCaptions); }

void CPageFileContent::InitUnits() {
    if (IsPicture()) {
        for (const wchar_t* key : kUnitKeys) {
            // A fresh buffer for each key means a missing string adds an empty entry and not a
            // copy of the previous unit's name.
            wchar_t buffer[kQdcBufferSize] = {};
            QDC_LoadStringFromFile(buffer, L"QDProp", key, 0);
            m_comboUnit.AddString(buffer);
        }
        // Selecting by code sends no CBN_SELCHANGE, so OnSelChangeUnit does not run here.
        m_comboUnit.SetCurSel(m_nUnit);
        return;
    }
    for (int id : {IDC_UNIT, IDC_UNIT_LABEL, IDC_RESOLUTION_LABEL, IDC_RESOLUTION}) {
        if (CWnd* control = GetDlgItem(id); control != nullptr) {
            control->ShowWindow(SW_HIDE);
        }
    }
    // The type label already holds the image type caption from LoadCaptions; for other kinds this
    // text replaces it.
    wchar_t buffer[kQdcBufferSize] = {};
    QDC_LoadStringFromFile(buffer, L"QDProp", L"IDS_DOCUMENT_TYPE", 0);
    if (CWnd* typeLabel = GetDlgItem(IDC_TYPE_LABEL); typeLabel != nullptr) {
        typeLabel->SetWindowText(buffer);
    }
}

// Leaves one of three states in the two flags. Off the server m_strFileName is the local path that
// LoadDatesAndSize later opens; on the server it is the server path, and m_strLocalPath names the
// possible copy.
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
    // The search is only an existence test. An empty translated path counts as no local copy
    // without searching.
    HANDLE find = m_strLocalPath.IsEmpty() ? INVALID_HANDLE_VALUE
                                           : ::FindFirstFileW(m_strLocalPath, &found);
    if (find != INVALID_HANDLE_VALUE) {
        *bLocalCopy = TRUE;
        ::FindClose(find);
    }
}

// A size of -1 by -1 means unknown and is used when the file is on the server with no local copy.
void CPageFileContent::LoadPicture(BOOL bInServer, BOOL bLocalCopy) {
    if (!bInServer) {
        m_nWidth = m_pRecord->nWidth;
        m_nHeight = m_pRecord->nHeight;
    } else if (bLocalCopy) {
        // This has to come before MakePreview, since it can give the record the bitmap from which
        // the preview is scaled.
        ReadLocalCopy();
    } else {
        m_nWidth = -1;
        m_nHeight = -1;
    }
    MakePreview();
    m_rcPreview = CalcPreviewRect();
    if (IsPicture()) {
        // The record's resolution is not set yet, but the unit is still pixels at this point, and
        // pixel texts do not use it.
        ShowDimensions();
    }
    m_strImageType = m_pRecord->strImageType;
    if (IsPicture()) {
        m_nDpiX = PelsPerMeterToDpi(m_pRecord->nXPelsPerMeter);
        m_nDpiY = PelsPerMeterToDpi(m_pRecord->nYPelsPerMeter);
        m_strResolution = ResolutionText(m_nDpiX, m_nDpiY);
        // A stored resolution of 0 converts to 0 DPI. Falling back to the screen's values keeps
        // inch and centimetre conversions from dividing by zero, while the blank text shows that
        // the record gave none.
        if (m_nDpiX <= 0 || m_nDpiY <= 0) {
            ResetDpiToScreen();
            m_strResolution.Empty();
        }
    }
    // The zeros do not reach DimensionTexts, because ShowDimensions makes no texts while the size
    // is -1.
    if (bInServer && !bLocalCopy) {
        m_nDpiX = 0;
        m_nDpiY = 0;
        m_strResolution.Empty();
    }
}

// The texts are stored as the window texts of the two marks, and invalidating the controls leads
// to DrawDimension, which reads them back. With an unknown size the texts are left as they were.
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
    // -1 means nothing is selected, and an index above 2 has no SizeUnit value. Choosing the
    // current unit again needs no repaint.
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
    // Off the server m_strFileName is already a full local path. If the search below fails, the
    // dates and size stay empty.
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
    // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    // A high half of 1 and a low half of 0 give 4294967296 bytes, shown as 4194304 KB.
    const int64_t size = (static_cast<int64_t>(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
    m_strFileSize = SizeText(size);
}

CRect CPageFileContent::FrameRect() {
    CRect frame;
    if (CWnd* control = GetDlgItem(IDC_PREVIEW); control != nullptr) {
        control->GetClientRect(frame);
    }
    return frame;
}

// Fits the picture to the frame, then takes the first source available: the host's image, the
// host's bitmap, or a thumbnail read from the file. The fitted size is stored before the source is
// chosen, so all three share it.
void CPageFileContent::MakePreview() {
    const CRect frame = FrameRect();
    const std::optional<PreviewFit> fit = FitPreview(
        m_pRecord->dwPictureWidth, m_pRecord->dwPictureHeight, frame.Width(), frame.Height());
    if (!fit) {
        // A picture without a size: nothing to fit, the frame stays empty.
        m_nPreviewWidth = 0;
        m_nPreviewHeight = 0;
        m_bFitWidth = FALSE;
        return;
    }
    m_nPreviewWidth = fit->width;
    m_nPreviewHeight = fit->height;
    m_bFitWidth = fit->fitWidth ? TRUE : FALSE;
    // DrawPreview scales this image as it paints, so no bitmap is made.
    if (m_pRecord->pImage != nullptr) {
        return;
    }
    if (m_pRecord->hDib != nullptr) {
        // The rescaling receives copies by address, so whatever it writes back leaves the fitted
        // size unchanged.
        int width = m_nPreviewWidth;
        int height = m_nPreviewHeight;
        if (!ISM_RescaleFromDIB2DIB(&m_pRecord->hDib, &m_hDib, &width, &height)) {
            NotePreviewProblem();
        }
        return;
    }
    // Without a folder the preview path would name a file at the root: make no thumbnail.
    if (m_pRecord->strFolder.IsEmpty()) {
        return;
    }
    // On success m_pIsm must stay alive as long as m_hDib, which it owns. On failure both are
    // reset, so that the destructor does not treat a deleted object as the owner.
    m_pIsm = new PIsm;
    if (ISM_FioGetThumbnail(m_pIsm, PreviewPath(*m_pRecord), m_nPreviewWidth, m_nPreviewHeight)) {
        m_hDib = static_cast<HDIB>(m_pIsm->GetDIB());
        return;
    }
    delete m_pIsm;
    m_pIsm = nullptr;
    m_hDib = nullptr;
    NotePreviewProblem();
}

// Records a failure only when the library reports a decoder problem. The flag makes DrawPreview
// paint the short notice, and the full reason goes into the frame's window text.
void CPageFileContent::NotePreviewProblem() {
    wchar_t why[kProblemBufferSize] = {};
    if (!ISM_GetDecoderProblem(why, kProblemBufferSize)) {
        return;  // the picture itself could not be read: the frame stays empty
    }
    m_bPreviewProblem = TRUE;
    if (CWnd* frame = GetDlgItem(IDC_PREVIEW); frame != nullptr) {
        frame->SetWindowText(CString(kNoPreviewText) + why);
    }
}

// Needs the size and fit direction that MakePreview stored. The result is kept by LoadPicture, so
// painting does not compute it again.
CRect CPageFileContent::CalcPreviewRect() {
    PreviewFit fit;
    fit.width = m_nPreviewWidth;
    fit.height = m_nPreviewHeight;
    fit.fitWidth = m_bFitWidth != FALSE;
    return PreviewRect(fit, FrameRect());
}

void CPageFileContent::ReadLocalCopy() {
    PIsm* ism = new PIsm;
    if (!ISM_OpenImage2ISM(m_strLocalPath, ism, kOpenFlags, kOpenReserved)) {
        m_nWidth = -1;
        m_nHeight = -1;
        delete ism;
        return;
    }
    m_nWidth = ISM_GetImageWidthFromIsm(ism);
    m_nHeight = ISM_GetImageHeightFromIsm(ism);
    HDIB dib = nullptr;
    // The size members are passed by address, so the marks show whatever they hold after this
    // call. The bitmap outlives ism, which is deleted on every path.
    if (ISM_CreateThumbnailFromISM(ism, &dib, &m_nWidth, &m_nHeight)) {
        // The host's earlier bitmap is the host's to release; this one is the host's too now.
        m_pRecord->hDib = dib;
    }
    delete ism;
}

void CPageFileContent::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (lpDrawItemStruct == nullptr) {
        return;
    }
    // The dimension marks are drawn for pictures only; the preview frame is drawn for every kind.
    switch (lpDrawItemStruct->CtlID) {
        case IDC_PREVIEW:
            DrawPreview(lpDrawItemStruct);
            break;
        case IDC_WIDTH_MARK:
        case IDC_HEIGHT_MARK:
            if (IsPicture()) {
                DrawDimension(lpDrawItemStruct);
            }
            break;
        default:
            break;
    }
    CPropertyPage::OnDrawItem(nIDCtl, lpDrawItemStruct);
}

// Ignores the supplied drawing structure and paints through the frame's own device context. The
// sources are tried in the same order as in MakePreview, and a zero fitted size ends the work at
// once.
void CPageFileContent::DrawPreview(LPDRAWITEMSTRUCT) {
    CWnd* frame = GetDlgItem(IDC_PREVIEW);
    if (frame == nullptr || m_nPreviewWidth <= 0 || m_nPreviewHeight <= 0) {
        return;
    }
    if (m_pRecord->pImage != nullptr) {
        HDC dc = ::GetDC(frame->m_hWnd);
        GpGraphics* graphics = nullptr;
        if (GdipCreateFromHDC(dc, &graphics) == Ok) {
            GdipDrawImageRect(graphics, m_pRecord->pImage, static_cast<REAL>(m_rcPreview.left),
                              static_cast<REAL>(m_rcPreview.top),
                              static_cast<REAL>(m_rcPreview.right - m_rcPreview.left),
                              static_cast<REAL>(m_rcPreview.bottom - m_rcPreview.top));
            GdipDeleteGraphics(graphics);
        }
        ::ReleaseDC(frame->m_hWnd, dc);
        return;
    }
    if (m_hDib != nullptr) {
        HDC dc = ::GetDC(frame->m_hWnd);
        ISM_DrawDib(CDC::FromHandle(dc), &m_hDib, 0, 0, frame->m_hWnd, m_rcPreview, kDrawMode);
        ::ReleaseDC(frame->m_hWnd, dc);
        return;
    }
    if (m_bPreviewProblem) {
        DrawPreviewProblem(frame);
    }
}

void CPageFileContent::DrawPreviewProblem(CWnd* frame) {
    HDC dc = ::GetDC(frame->m_hWnd);
    CDC* cdc = CDC::FromHandle(dc);
    const CString text(kNoPreviewDrawn);
    CRect rc = FrameRect();
    CRect measured = rc;
    // DT_CALCRECT measures the three lines without drawing them. In a frame 100 pixels high, text
    // 40 high starts 30 down; text taller than the frame starts at its top.
    cdc->DrawText(text, measured, DT_CENTER | DT_CALCRECT);
    rc.top += std::max(0, (rc.Height() - measured.Height()) / 2);
    const int previousMode = cdc->SetBkMode(TRANSPARENT);
    cdc->DrawText(text, rc, DT_CENTER | DT_TOP);
    cdc->SetBkMode(previousMode);
    ::ReleaseDC(frame->m_hWnd, dc);
}

// The preview rectangle is relative to the frame, but the marks are drawn relative to their own
// controls. They line up only while the width mark shares the frame's left edge and the height
// mark its top edge.
void CPageFileContent::DrawDimension(LPDRAWITEMSTRUCT lpDrawItemStruct) {
    CRect rc(lpDrawItemStruct->rcItem);
    CRect rcText(rc);
    // The text that ShowDimensions set as the button's window text.
    const CString text = CString(::WindowText(lpDrawItemStruct->hwndItem));
    if (text.IsEmpty()) {
        return;
    }
    // Focus and selection changes leave the marks as they are.
    if ((lpDrawItemStruct->itemAction & ODA_DRAWENTIRE) == 0) {
        return;
    }
    CDC* dc = CDC::FromHandle(lpDrawItemStruct->hDC);
    if (dc == nullptr) {
        return;
    }
    const int previousMode = dc->SetBkMode(TRANSPARENT);
    if (lpDrawItemStruct->CtlID == IDC_WIDTH_MARK) {
        rc.left = m_rcPreview.left;
        // A rectangle's right edge lies just outside it. For a preview from 20 to 120 the ticks
        // stand at 20 and 119, on its first and last columns.
        rc.right = m_rcPreview.right - 1;
        const int t = rc.top;
        // A preview one pixel wide at 50 would put both ticks at 50; the minimum length moves the
        // second to 52.
        const int right = rc.right - rc.left >= kMinMarkLength ? rc.right : rc.left + kMinMarkLength;
        dc->MoveTo(rc.left, t);
        dc->LineTo(rc.left, t + kTickLength);
        dc->MoveTo(right, t);
        dc->LineTo(right, t + kTickLength);
        dc->MoveTo(rc.left, t + kMarkOffset);
        dc->LineTo(right, t + kMarkOffset);
        rcText.top = t + kTickLength;
        // The text is centred in the whole control and not under the mark, so a narrow preview
        // does not cut it off.
        dc->DrawText(text, rcText, DT_CENTER | DT_TOP);
    } else {
        rc.top = m_rcPreview.top;
        rc.bottom = m_rcPreview.bottom - 1;
        const int l = rc.left;
        const int bottom = rc.bottom - rc.top >= kMinMarkLength ? rc.bottom : rc.top + kMinMarkLength;
        dc->MoveTo(l, rc.top);
        dc->LineTo(l + kTickLength, rc.top);
        dc->MoveTo(l, bottom);
        dc->LineTo(l + kTickLength, bottom);
        dc->MoveTo(l + kMarkOffset, rc.top);
        dc->LineTo(l + kMarkOffset, bottom);
        rcText.left = l + kTickLength;
        const int cy = dc->GetTextExtent(text).cy;
        // Centres the text over the control's full height: 100 pixels with text 16 high leave 84,
        // so it starts 42 down. When the text is taller than the control, the clamp starts it at
        // the top.
        int free = rcText.bottom - cy - rcText.top;
        if (free <= 0) {
            free = 0;
        }
        dc->TextOut(rcText.left, rcText.top + free / 2, text);
    }
    // The device context belongs to the caller, so its background mode is put back before
    // returning.
    dc->SetBkMode(previousMode);
}
