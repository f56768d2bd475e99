/*
 * Fills the page once, when the dialog opens: captions first, then the report and the sound file's
 * name, both from a single reading of the picture. The sound name comes from the picture's own tag
 * or, failing that, from a sound file found for the picture; without either the play button is
 * hidden.
 */
#include "PageExif.h"

#include "Exif.h"
#include "ExifPaths.h"
#include "ExifReport.h"
#include "platform/afx/DataExchange.h"
#include "qdprop/host/LocalizedTexts.h"
#include "qdprop/resources/Templates.h"
#include "siblings/hostkit/Hostkit.h"
#include "siblings/voice/Voice.h"

namespace {

using namespace qdprop::ids::exif;
constexpr WORD kTagRelatedSoundFile = 0xA004;

constexpr LocalizedText kCaptions[] = {
    {L"IDS_PLAYAUDIO", IDC_PLAY_AUDIO},
    {L"IDS_AUDIOFILENAME", IDC_AUDIO_LABEL},
    {L"IDS_NONE", IDC_AUDIO_FILE},
};

}  // namespace

BEGIN_MESSAGE_MAP(CPageExif, CPropertyPage)
ON_BN_CLICKED(IDC_PLAY_AUDIO, &CPageExif::OnPlayAudio)
END_MESSAGE_MAP()

CPageExif::CPageExif(CString strFilePath)
    : CPropertyPage(IDD_EXIF), m_strFilePath(std::move(strFilePath)) {}

void CPageExif::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PLAY_AUDIO, m_btnPlayAudio);
}

BOOL CPageExif::OnInitDialog() {
    // The base call runs DoDataExchange, which binds m_btnPlayAudio; FillExifText may hide that
    // button, so it has to come later.
    CPropertyPage::OnInitDialog();
    // Must precede FillExifText: it puts the IDS_NONE text into the audio file control, and a
    // sound name found afterwards replaces it.
    LoadLocalizedTexts(*this, kCaptions);
    FillExifText();
    return TRUE;
}

void CPageExif::FillExifText() {
    // A path that does not fit the host's 520-character buffers is not read at all.
    if (m_strFilePath.GetLength() >= kQdcBufferSize) {
        return;
    }
    const CString folder(FolderOf(m_strFilePath.Str()));
    CExif exif;
    ExifInfoRecord record;
    if (!exif.ReadExifInfo(m_strFilePath, &record)) {
        return;
    }
    const ExifLabelLookup labels = ExifLabelFile(folder.Str());
    if (CWnd* report = GetDlgItem(IDC_REPORT); report != nullptr) {
        report->SetWindowText(CString(ExifReportText(record, labels)));
    }
    std::wstring label;
    std::wstring value;
    CWnd* audioFile = GetDlgItem(IDC_AUDIO_FILE);
    // A name recorded in the picture wins, and is shown without a check that the file exists.
    if (exif.FormatTag(&record, kTagRelatedSoundFile, label, value, folder)) {
        if (audioFile != nullptr) {
            audioFile->SetWindowText(CString(value));
        }
        return;
    }
    if (exif.IsSoundFileExist(m_strFilePath)) {
        if (audioFile != nullptr) {
            audioFile->SetWindowText(SoundFileName(m_strFilePath.Str()).c_str());
        }
        return;
    }
    // Neither way gave a sound, so the audio file control keeps its IDS_NONE text.
    m_btnPlayAudio.ShowWindow(SW_HIDE);
}

void CPageExif::OnPlayAudio() {
    // Always the WAV file of the picture's own name, whatever RelatedSoundFile names; the
    // voice library decides what a missing file does.
    const std::wstring path =
        FolderOf(m_strFilePath.Str()) + L"\\" + SoundFileName(m_strFilePath.Str());
    QDVoicePlay(path.c_str());
}
