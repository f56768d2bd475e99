// The "EXIF" page: the picture's Exif report in a read-only box, and the sound recorded with
// the picture, named and played on request. It changes nothing.
#pragma once

#include "platform/afx/Button.h"
#include "platform/afx/PropertyPage.h"

class CPageExif : public CPropertyPage {
public:
    explicit CPageExif(CString strFilePath);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnPlayAudio();

    DECLARE_MESSAGE_MAP()

private:
    void FillExifText();

    CButton m_btnPlayAudio;
    CString m_strFilePath;
};
