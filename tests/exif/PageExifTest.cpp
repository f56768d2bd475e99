// The EXIF page in the sheet: the report, the sound file's name, the Play Audio button.
#include "qdprop/exif/PageExif.h"
#include "qdprop/exif/ExifPaths.h"

#include <fstream>
#include <gtest/gtest.h>

#include "platform/afx/StepAgent.h"
#include "qdprop/ShowFileProp.h"
#include "support/ExifFixture.h"
#include "support/TestProfile.h"

namespace {

using namespace exiftest;

// Opens the property sheet on small generated pictures and checks what its EXIF page offers.
// ShowPicture calls ShowFileProp with a scripted agent that works the sheet while it is open and
// copies what it sees into an ExifView for the checks afterwards. Picture builds the image bytes,
// and a TestProfile holds the files that the sheet finds under C:\Pics. The last test calls the
// two path functions directly, without a sheet.
constexpr int kReport = 1050, kAudioFile = 1052, kPlay = 1053;

// Copies taken while the sheet was open. When there is no EXIF tab, just the tab titles are
// filled; the texts stay empty and playVisible stays false.
struct ExifView {
    std::vector<std::wstring> tabs;
    std::wstring report, audioFile;
    bool playVisible = false;
};

// The step captures the local view by reference, which works because ShowFileProp runs it before
// this function returns.
ExifView ShowPicture(const std::wstring& folder, const std::wstring& name) {
    FilePropRecord record;
    record.nKind = kKindPicture;
    record.strFolder = folder;
    record.strName = name;
    ExifView view;
    CStepAgent agent;
    agent.Then([&](WindowOperator& op) {
        view.tabs = GetDlgItem(op.Window(), 12320)->items;
        // The EXIF page is expected to be the last tab. Without it the step still cancels, since a
        // sheet left open would not let ShowFileProp return in the normal way.
        if (view.tabs.empty() || view.tabs.back() != L"EXIF") {
            op.Click(IDCANCEL);
            return;
        }
        // Pages count from 0, so with three tabs this opens page 2.
        op.ShowPage(static_cast<int>(view.tabs.size()) - 1);
        view.report = op.Text(kReport);
        view.audioFile = op.Text(kAudioFile);
        view.playVisible = op.IsVisible(kPlay);
        op.Click(IDCANCEL);
    });
    // Has to be in place before ShowFileProp opens the sheet, and to last until it returns.
    ScopedAgent scoped(&agent);
    ShowFileProp(nullptr, &record, TRUE);
    // An EXPECT, since the ASSERT macros cannot be used in a function that returns a value.
    EXPECT_FALSE(agent.HasFailed()) << agent.Failure();
    return view;
}

// The smallest picture these tests need: one entry in the first directory and the Exif version,
// which alone gives the report "Exif Version = 2.20". Extra entries follow the version in the
// order given.
ExifFixture Picture(std::vector<Entry> more = {}) {
    ExifFixture f;
    f.ifd0 = {Entry::Short(0x0112, 1)};
    f.exif = {Entry::Undefined(0x9000, "0220")};
    f.exif.insert(f.exif.end(), more.begin(), more.end());
    return f;
}

TEST(PageExif, SoundFileAndPlayButton) {
    struct Row {
        const char* name;
        std::vector<Entry> entries;
        std::vector<std::string> besides;  // files beside the picture
        const wchar_t* audioFile;
        bool playVisible;
    };
    // A recorded name is shown even though no such file exists beside the picture. A sibling is
    // found whatever its letter case, but the name shown is the one derived from the picture, so
    // DSC00001.WAV appears as DSC00001.wav.
    const Row rows[] = {
        {"recorded sound file", {Entry::Ascii(0xA004, "DSC00001.WAV")}, {}, L"DSC00001.WAV", true},
        {"sibling WAV file", {}, {"DSC00001.wav"}, L"DSC00001.wav", true},
        {"sibling WAV file in other letter case", {}, {"DSC00001.WAV"}, L"DSC00001.wav", true},
        {"no sound at all", {}, {}, L"none", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Made inside the loop: with one profile for all rows, the WAV file of one row would count
        // as the sibling in the next.
        TestProfile profile;
        profile.WriteFile("Pics/DSC00001.JPG", "");
        WriteBytes(profile.LinuxPath("Pics/DSC00001.JPG"), Picture(row.entries).Jpeg());
        for (const std::string& f : row.besides) {
            profile.WriteFile("Pics/" + f, "RIFF");
        }
        const ExifView view = ShowPicture(L"C:\\Pics\\", L"DSC00001.JPG");
        // Stops here if the EXIF tab is missing, because the other fields of the view would then
        // hold nothing but defaults.
        ASSERT_EQ(view.tabs,
                  (std::vector<std::wstring>{L"Information", L"File Content", L"EXIF"}));
        EXPECT_EQ(view.audioFile, row.audioFile);
        EXPECT_EQ(view.playVisible, row.playVisible);
    }
}

TEST(PageExif, PlayAudioPlaysTheWavOfThePicturesOwnName) {
    TestProfile profile;
    // Sends the playback to a file in the profile folder, so the test can tell from that file
    // whether a sound was played.
    profile.SetHostValue(L"Host", L"VoicePlaybackSink", L"speaker.wav");
    profile.WriteFile("Pics/DSC00001.JPG", "");
    // RelatedSoundFile names another file; the page plays the picture's own WAV all the same.
    WriteBytes(profile.LinuxPath("Pics/DSC00001.JPG"),
               Picture({Entry::Ascii(0xA004, "OTHER.WAV")}).Jpeg());
    // 100 samples of 8-bit mono sound at 8000 Hz.
    std::string own = "RIFF" + std::string("\x88\0\0\0", 4) + "WAVEfmt " +
                      std::string("\x10\0\0\0\x01\0\x01\0\x40\x1f\0\0\x40\x1f\0\0\x01\0\x08\0", 20) +
                      "data" + std::string("\x64\0\0\0", 4) + std::string(100, '\x80');
    // The RIFF size 0x88 is 136: 4 bytes for "WAVE", 24 for the format chunk, 8 for the data
    // header and 100 samples. Another number of samples needs both this size and the data size
    // 0x64 changed.
    profile.WriteFile("Pics/DSC00001.wav", own);
    FilePropRecord record;
    record.nKind = kKindPicture;
    record.strFolder = L"C:\\Pics\\";
    record.strName = L"DSC00001.JPG";
    CStepAgent agent;
    agent.Then([](WindowOperator& op) {
        op.ShowPage(2);
        op.Click(kPlay);
        op.Click(IDCANCEL);
    });
    ScopedAgent scoped(&agent);
    ShowFileProp(nullptr, &record, TRUE);
    ASSERT_FALSE(agent.HasFailed()) << agent.Failure();
    // OTHER.WAV is never created, so the sound that reached the sink can only have come from the
    // picture's own file.
    EXPECT_TRUE(std::ifstream(profile.Folder() + "/speaker.wav").good())
        << "the picture's own WAV file was played";
}

TEST(PageExif, SingleLineReportEndsWithALineBreak) {
    TestProfile profile;
    profile.WriteFile("Pics/a.tif", "");
    WriteBytes(profile.LinuxPath("Pics/a.tif"), Picture().Tiff());
    const ExifView view = ShowPicture(L"C:\\Pics\\", L"a.tif");
    EXPECT_EQ(view.report, L"Exif Version = 2.20\r\n");
}

TEST(PageExif, OnlyPicturesWithExifDataGetThePage) {
    TestProfile profile;
    // A JPEG with a start and an end marker and nothing between them, hence no Exif data. The
    // length is given explicitly, as for any binary text here.
    profile.WriteFile("Pics/plain.jpg", std::string("\xFF\xD8\xFF\xD9", 4));
    EXPECT_EQ(ShowPicture(L"C:\\Pics\\", L"plain.jpg").tabs,
              (std::vector<std::wstring>{L"Information", L"File Content"}));
}

TEST(PageExif, NamesOfTheSoundFile) {
    struct Row {
        const wchar_t* path;
        const wchar_t* folder;
        const wchar_t* sound;
    };
    // The extension is cut at the last dot, so "a.b.jpg" becomes "a.b.wav", and a name without a
    // dot leaves just ".wav". The folder comes back without its closing separator, and forward
    // slashes split a path as well.
    const Row rows[] = {{L"C:\\Pics\\DSC00001.JPG", L"C:\\Pics", L"DSC00001.wav"},
                        {L"C:\\Pics\\a.b.jpg", L"C:\\Pics", L"a.b.wav"},
                        {L"C:\\Pics\\noext", L"C:\\Pics", L".wav"},
                        {L"srv/pics/e.jpg", L"srv/pics", L"e.wav"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(row.path)));
        EXPECT_EQ(FolderOf(row.path), row.folder);
        EXPECT_EQ(SoundFileName(row.path), row.sound);
    }
}

}  // namespace
