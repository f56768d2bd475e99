// The "File Content" page: where the document lies, its type, for a picture its resolution and
// its width and height in the unit the user picks, its dates and its size, and a reduced picture
// of the document with width and height marks beside it. It only shows; the one thing it writes
// back into the record is the bitmap of a server picture's local copy (hDib), which then
// belongs to the host.
//
// The preview's bitmap is the page's: taken from the PIsm object it owns (released with it), or
// received from the rescaling of the host's bitmap (released by the page's destructor).
#pragma once

#include "platform/afx/ComboBox.h"
#include "platform/afx/PropertyPage.h"
#include "platform/afx/Rect.h"
#include "platform/gdi/OwnerDraw.h"
#include "qdprop/FilePropRecord.h"

class PIsm;

class CPageFileContent : public CPropertyPage {
public:
    explicit CPageFileContent(FilePropRecord* pRecord);
    ~CPageFileContent() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnSelChangeUnit();
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);

    DECLARE_MESSAGE_MAP()

private:
    void InitMetrics();
    void ArrangeForKind();
    void ShiftControlUp(int id, int dy);
    void LoadCaptions();
    void InitUnits();
    void ResolveLocation(BOOL* bInServer, BOOL* bLocalCopy);
    void LoadPicture(BOOL bInServer, BOOL bLocalCopy);
    void LoadDatesAndSize(BOOL bInServer, BOOL bLocalCopy);
    void ShowDimensions();
    void MakePreview();
    CRect CalcPreviewRect();
    void ReadLocalCopy();
    void DrawPreview(LPDRAWITEMSTRUCT lpDrawItemStruct);
    // When the imaging library could make no preview for want of its decoders: the frame says
    // so, in its window text (whole) and drawn (short).
    void NotePreviewProblem();
    void DrawPreviewProblem(CWnd* frame);
    void DrawDimension(LPDRAWITEMSTRUCT lpDrawItemStruct);
    CRect FrameRect();
    void ResetDpiToScreen();
    bool IsPicture() const;

    CComboBox m_comboUnit;
    CString m_strFileName;
    CString m_strFileSize;
    CString m_strResolution;
    CString m_strImageType;
    CString m_strCreateDate;
    CString m_strModifyDate;
    CString m_strLocalPath;
    CString m_strServerPath;
    int m_nDpiY = 0;
    int m_nDpiX = 0;
    int m_nUnit = 0;
    int m_nHeight = -1;
    int m_nWidth = -1;
    int m_nPreviewHeight = 0;
    int m_nPreviewWidth = 0;
    BOOL m_bFitWidth = FALSE;
    CRect m_rcPreview;
    HDIB m_hDib = nullptr;
    FilePropRecord* m_pRecord;
    PIsm* m_pIsm = nullptr;
    BOOL m_bPreviewProblem = FALSE;
};
