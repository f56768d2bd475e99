// The voice memo group of the Information page: Add, Record, Play and Delete, what OK commits
// to the place the host's database names, and a sound recording's audio format line. The
// host profile's capture source and playback sink stand for the sound devices.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/afx/FileDialog.h"
#include "platform/afx/StepAgent.h"
#include "platform/win32/DriveNamespace.h"
#include "platform/win32/Profile.h"
#include "qdprop/ShowFileProp.h"
#include "siblings/hostkit/Hostkit.h"
#include "support/TempDir.h"
#include "support/TestProfile.h"

namespace {

// kRecorderStart is a control of the recorder's own window; the other ids belong to the
// Information page.
constexpr int kGroup = 1024, kAdd = 1025, kDelete = 1026, kPlay = 1027, kRecord = 1028,
              kInfo = 1050, kReadOnly = 1030, kRecorderStart = 101;

namespace fs = std::filesystem;

// Appends the low byte first, as RIFF files need, whatever the machine's own byte order: 8000 in
// four bytes is 40 1F 00 00.
void PutLe(std::string& s, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        s += static_cast<char>((v >> (8 * i)) & 0xFF);
    }
}

// A PCM WAV file: frames of silence after a "fmt " chunk of fmtSize bytes (16 or more).
std::string Wav(int channels, int rate, int bits, int frames = 8, int fmtSize = 16) {
    // With fmtSize 16 the format starts at offset 20, the data chunk's header at 36 and the
    // samples at 44. The tests that cut or patch the file count on these offsets.
    std::string fmt;
    PutLe(fmt, 1, 2);
    PutLe(fmt, static_cast<uint32_t>(channels), 2);
    PutLe(fmt, static_cast<uint32_t>(rate), 4);
    // Bytes a second, then bytes a frame: 44100 Hz stereo at 16 bits gives 176400 and 4.
    PutLe(fmt, static_cast<uint32_t>(rate * channels * bits / 8), 4);
    PutLe(fmt, static_cast<uint32_t>(channels * bits / 8), 2);
    PutLe(fmt, static_cast<uint32_t>(bits), 2);
    // Pads a longer block with zeros and also shortens one: with 14 the bit depth, held in the
    // last two bytes, is lost.
    fmt.resize(static_cast<size_t>(fmtSize), '\0');
    const std::string data(static_cast<size_t>(frames * channels * bits / 8), '\x01');
    std::string body = "WAVE";
    body += "fmt ";
    PutLe(body, static_cast<uint32_t>(fmt.size()), 4);
    body += fmt;
    body += "data";
    PutLe(body, static_cast<uint32_t>(data.size()), 4);
    body += data;
    std::string riff = "RIFF";
    // The RIFF size leaves out the eight bytes of the RIFF id and the size field itself.
    PutLe(riff, static_cast<uint32_t>(body.size()), 4);
    return riff + body;
}

std::string Chunk(const std::string& id, const std::string& data) {
    std::string c = id;
    PutLe(c, static_cast<uint32_t>(data.size()), 4);
    c += data;
    // Chunks start on even offsets, so odd data gets a zero byte that the size field does not
    // count.
    if (data.size() % 2 != 0) {
        c += '\0';
    }
    return c;
}

// An AVI file whose first stream is video and whose second is audio in the given format.
std::string Avi(int channels, int rate, int bits) {
    // A stream list is a 56-byte header that begins with the stream type, followed by the stream's
    // format block.
    const auto strl = [](const char* type, const std::string& format) {
        std::string strh = type;
        strh.resize(56, '\0');
        return Chunk("LIST", "strl" + Chunk("strh", strh) + Chunk("strf", format));
    };
    const std::string wav = Wav(channels, rate, bits);
    const std::string waveFormat = wav.substr(20, 16);
    // The video stream comes first with an all-zero 40-byte format, so a reader that takes the
    // first format it meets fails the test.
    const std::string hdrl =
        Chunk("LIST", "hdrl" + Chunk("avih", std::string(56, '\0')) +
                          strl("vids", std::string(40, '\0')) + strl("auds", waveFormat));
    std::string riff = "RIFF";
    const std::string body = "AVI " + hdrl + Chunk("LIST", "movi");
    PutLe(riff, static_cast<uint32_t>(body.size()), 4);
    return riff + body;
}

class VoiceMemoTest : public ::testing::Test {
protected:
    // The three sounds differ in size, 54, 124 and 104 bytes for one.wav, two.wav and mic.wav, so
    // a byte comparison tells which one reached the memo's place.
    VoiceMemoTest() {
        m_profile.WriteFile("Docs/a.pdf", "document");
        m_record.nKind = kKindDocument;
        m_record.strFolder = L"C:\\Docs\\";
        m_record.strName = L"a.pdf";
        m_profile.SetHostValue(L"Host", L"VoicePlaybackSink", L"speaker.wav");
        m_profile.SetHostValue(L"Host", L"VoiceCaptureSource", L"mic.wav");
        m_profile.WriteFile("Sounds/one.wav", Wav(1, 8000, 8, 10));
        m_profile.WriteFile("Sounds/two.wav", Wav(2, 11025, 16, 20));
        std::ofstream(m_profile.Folder() + "/mic.wav", std::ios::binary) << Wav(1, 22050, 16, 30);
    }

    // The memo target the host's database names for C:\Docs\a.pdf, as a Linux path.
    std::string Target() const { return TargetOf(L"C:\\Docs\\a.pdf"); }
    // Asks the database for the place, so no test has to spell out the memo's path. The name it
    // returns must resolve, since the result is dereferenced.
    std::string TargetOf(const wchar_t* document) const {
        wchar_t buffer[kQdcBufferSize] = {};
        QDC_DBGetPropertyInfo(document, kQdcPropertyVoiceMemo, buffer, kQdcBufferSize);
        return *win32::DriveNamespace::Instance().Resolve(buffer);
    }
    // One fixed name serves every sheet here, which is why a copy left by an earlier one can still
    // lie in the folder.
    std::string WorkingCopy() const { return m_profile.LinuxPath("QDProp/Work/QDPropTemp.wav"); }
    std::string Sink() const { return m_profile.Folder() + "/speaker.wav"; }
    void StoreMemo(const std::string& bytes, bool readOnly = false) const {
        std::ofstream(Target(), std::ios::binary) << bytes;
        // The mode is set after the writing, since a read-only file could not be opened for it.
        chmod(Target().c_str(), readOnly ? 0444 : 0644);
    }

    // Runs the sheet; the steps operate on the Information page, then `close` ends it.
    int Show(std::vector<CStepAgent::Step> steps, int close = IDOK) {
        CStepAgent agent;
        // Each step acts on the window open at that moment, so an action that opens a dialog or a
        // message needs a further step for the answer.
        for (CStepAgent::Step& step : steps) {
            agent.Then(std::move(step));
        }
        agent.Then([close](WindowOperator& op) { op.Click(close); });
        ScopedAgent scoped(&agent);
        // The result is 1 after OK and 0 after Cancel, as the tests expect.
        const int result = ShowFileProp(nullptr, &m_record, TRUE);
        EXPECT_FALSE(agent.HasFailed()) << agent.Failure();
        // A step still waiting means that the window it was meant for did not come up, and its
        // checks would otherwise be skipped without notice.
        EXPECT_EQ(agent.StepsLeft(), 0u);
        EXPECT_TRUE(CDesktop::Instance().LeftOpen().empty());
        return result;
    }

    // The two steps of Add: the click, then the choice in the file dialog.
    void PushAdd(std::vector<CStepAgent::Step>& steps, const std::string& relative) const {
        // The dialog takes a drive path. The step keeps its own copy of it, because it runs in
        // Show, after this function has returned.
        const std::string path = win32::Narrow(
            win32::DriveNamespace::Instance().ToDrivePath(m_profile.LinuxPath(relative)));
        steps.push_back([](WindowOperator& op) { op.Click(kAdd); });
        steps.push_back([path](WindowOperator& op) { op.Choose(path); });
    }
    static CStepAgent::Step Expect(int id, bool enabled) {
        return [id, enabled](WindowOperator& op) {
            SCOPED_TRACE(id);
            EXPECT_EQ(op.IsEnabled(id), enabled);
        };
    }

    TestProfile m_profile;
    // Shared by the sheets a test opens, so a name or kind set for one holds for the next until it
    // is set back.
    FilePropRecord m_record;
};

TEST_F(VoiceMemoTest, AddPlayAndOkMovesTheWorkingCopyToTheTarget) {
    // Without a stored memo there is nothing to play or delete, and the format line is hidden, as
    // it belongs to sound recordings.
    std::vector<CStepAgent::Step> steps = {Expect(kPlay, false), Expect(kDelete, false),
                                           Expect(kAdd, true), Expect(kRecord, true),
                                           [](WindowOperator& op) {
                                               EXPECT_EQ(op.Text(kGroup), L"Voice Memo");
                                               EXPECT_FALSE(op.IsVisible(kInfo));
                                           }};
    PushAdd(steps, "Sounds/one.wav");
    steps.push_back(Expect(kPlay, true));
    steps.push_back(Expect(kDelete, true));
    steps.push_back([](WindowOperator& op) { op.Click(kPlay); });
    EXPECT_EQ(Show(steps), 1);
    EXPECT_EQ(FileBytes(Target()), FileBytes(m_profile.LinuxPath("Sounds/one.wav")));
    // The target did not exist, so the copy was moved there and is gone from the work folder; the
    // next test shows the other case.
    EXPECT_FALSE(fs::exists(WorkingCopy()));
    // Play played the working copy: the sink holds its sound.
    ASSERT_TRUE(fs::exists(Sink()));
    // The sink is written with 16-bit samples: 44 + 10 * 2 = 64 bytes, against 54 for the 8-bit
    // file that was played. Hence sizes are compared here and not contents.
    EXPECT_EQ(FileBytes(Sink())->size(), Wav(1, 8000, 16, 10).size());
}

TEST_F(VoiceMemoTest, StoredReadOnlyMemoIsOverwrittenAndTheWorkingCopyStays) {
    // OK must get past the missing write permission, and the memo ends up writable.
    StoreMemo("old memo", true);
    std::vector<CStepAgent::Step> steps = {Expect(kPlay, true), Expect(kDelete, true)};
    PushAdd(steps, "Sounds/two.wav");
    EXPECT_EQ(Show(steps), 1);
    EXPECT_EQ(FileBytes(Target()), FileBytes(m_profile.LinuxPath("Sounds/two.wav")));
    struct stat st {};
    ASSERT_EQ(stat(Target().c_str(), &st), 0);
    EXPECT_NE(st.st_mode & S_IWUSR, 0u);
    // An existing target is filled from the working copy, which then stays where it is until
    // another sheet's page starts.
    EXPECT_TRUE(fs::exists(WorkingCopy()));
}

TEST_F(VoiceMemoTest, DeleteCommitsOnlyOnOk) {
    struct Row {
        const char* name;
        bool addAfterDelete;
        // -1 stands for a sheet in which nothing is clicked before OK.
        int close;
        std::optional<std::string> target;  // what the target holds afterwards
    };
    const Row rows[] = {
        {"delete, OK", false, IDOK, std::nullopt},
        {"delete, cancel", false, IDCANCEL, "stored"},
        {"delete, add, OK", true, IDOK, Wav(1, 8000, 8, 10)},
        {"nothing touched, OK", false, -1, "stored"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Stored afresh for each row, because the row before may have removed or replaced it.
        StoreMemo("stored");
        std::vector<CStepAgent::Step> steps;
        if (row.close != -1) {
            steps.push_back([](WindowOperator& op) { op.Click(kDelete); });
            // The buttons go off at once, while the file itself stays until OK; the row with
            // Cancel shows it.
            steps.push_back(Expect(kPlay, false));
            steps.push_back(Expect(kDelete, false));
        }
        if (row.addAfterDelete) {
            PushAdd(steps, "Sounds/one.wav");
        }
        Show(steps, row.close == -1 ? IDOK : row.close);
        EXPECT_EQ(FileBytes(Target()), row.target);
    }
}

TEST_F(VoiceMemoTest, RecordSavesFromTheCaptureSource) {
    // The recorder's button is clicked twice, to start and to stop, before its OK is used. That OK
    // is off while nothing has been recorded.
    const std::vector<CStepAgent::Step> steps = {
        [](WindowOperator& op) { op.Click(kRecord); },
        [](WindowOperator& op) {
            EXPECT_EQ(WindowText(op.Window()), L"Voice Memo Recorder");
            EXPECT_FALSE(op.IsEnabled(IDOK));
            op.Click(kRecorderStart);
        },
        [](WindowOperator& op) { op.Click(kRecorderStart); },
        [](WindowOperator& op) { op.Click(IDOK); },
        Expect(kPlay, true),
        Expect(kDelete, true),
    };
    EXPECT_EQ(Show(steps), 1);
    EXPECT_TRUE(CDesktop::Instance().Shown().empty());
    EXPECT_EQ(FileBytes(Target()), FileBytes(m_profile.Folder() + "/mic.wav"));
}

// OK stores only a working copy that this sheet made. The one an earlier sheet left is
// removed when the page starts; a copy of anything but a regular file is refused and told,
// and a copy cleans the temporaries of killed copies that nobody holds.
TEST_F(VoiceMemoTest, OnlyAWorkingCopyOfThisSheetIsCommitted) {
    // Cancelling the recorder makes no working copy, so Play must stay off whatever file an
    // earlier sheet left in the work folder.
    const std::vector<CStepAgent::Step> recordCancelled = {
        [](WindowOperator& op) { op.Click(kRecord); },
        [](WindowOperator& op) { op.Click(IDCANCEL); },
        Expect(kPlay, false),
    };
    {
        SCOPED_TRACE("Add on a.pdf, Cancel; then Record on b.pdf, recorder Cancel, OK");
        std::vector<CStepAgent::Step> steps;
        PushAdd(steps, "Sounds/one.wav");
        Show(steps, IDCANCEL);
        // Cancel left the copy behind, which the second sheet must not take for its own.
        ASSERT_TRUE(fs::exists(WorkingCopy()));
        m_profile.WriteFile("Docs/b.pdf", "other document");
        m_record.strName = L"b.pdf";
        EXPECT_EQ(Show(recordCancelled), 1);
        // Had the leftover been committed, b.pdf would now carry the sound added to a.pdf.
        EXPECT_FALSE(fs::exists(TargetOf(L"C:\\Docs\\b.pdf")));
        EXPECT_FALSE(fs::exists(WorkingCopy()));
        // Target() speaks of a.pdf, so the name is put back for the blocks that follow.
        m_record.strName = L"a.pdf";
    }
    {
        SCOPED_TRACE("a stored memo deleted, then a recorder cancelled: no stale sound comes back");
        StoreMemo("stored");
        m_profile.WriteFile("QDProp/Work/QDPropTemp.wav", "an earlier sheet's sound");
        // Delete comes first, so that OK has a change to commit, and the planted file must not be
        // taken for the new sound.
        std::vector<CStepAgent::Step> steps = {[](WindowOperator& op) { op.Click(kDelete); }};
        steps.insert(steps.end(), recordCancelled.begin(), recordCancelled.end());
        EXPECT_EQ(Show(steps), 1);
        EXPECT_FALSE(fs::exists(Target()));
    }
    {
        SCOPED_TRACE("Add of a device refused and told; stale temporaries go");
        const std::string work = m_profile.LinuxPath("QDProp/Work");
        // Nobody holds a lock on this one, so it counts as left by a killed copy.
        m_profile.WriteFile("QDProp/Work/QDPropTemp.wav.copy-Kill3d", std::string(4096, 'x'));
        m_profile.WriteFile("QDProp/Work/QDPropTemp.wav.copy-Alive1", "a copy under way");
        // A living writer holds its temporary.
        const int held = open((work + "/QDPropTemp.wav.copy-Alive1").c_str(), O_RDONLY);
        // flock belongs to the open file, not to the process, so the lock held here also turns
        // away an attempt by the sheet running in the same process.
        ASSERT_EQ(flock(held, LOCK_EX), 0);
        // The choice names /dev/zero, which can be read without end, so it has to be refused for
        // its file type before any copying starts.
        std::vector<CStepAgent::Step> steps = {
            [](WindowOperator& op) { op.Click(kAdd); },
            [](WindowOperator& op) { op.Choose("Z:\\dev\\zero"); },
            [](WindowOperator& op) { op.Answer("ok"); },
            Expect(kPlay, false),
        };
        PushAdd(steps, "Sounds/two.wav");
        steps.push_back(Expect(kPlay, true));
        CDesktop::Instance().ClearShown();
        // Should the device be copied after all, the copy stops at 64 MB, not at a full disk.
        rlimit limit {};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
        // Just the soft limit is lowered, to 64 * 1024 * 1024 = 67108864 bytes. The hard limit is
        // kept, so the old value can be set again.
        const rlimit capped = {64 << 20, limit.rlim_max};
        // Ignoring the signal turns a write past the limit into an error return; by default it
        // would end the process.
        const auto previous = signal(SIGXFSZ, SIG_IGN);
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &capped), 0);
        EXPECT_EQ(Show(steps, IDCANCEL), 0);
        setrlimit(RLIMIT_FSIZE, &limit);
        signal(SIGXFSZ, previous);
        // Closing drops the lock, so it must wait until the sheet has finished.
        close(held);
        const std::vector<ShownMessage>& shown = CDesktop::Instance().Shown();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, L"The WAV file could not be copied.\nZ:\\dev\\zero");
        EXPECT_EQ(shown[0].style, static_cast<UINT>(MB_ICONEXCLAMATION));
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(work)) {
            names.push_back(entry.path().filename().string());
        }
        // A directory is listed in no fixed order, so the names are sorted before they are
        // compared.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{".keep", "QDPropTemp.wav",
                                                   "QDPropTemp.wav.copy-Alive1"}));
        EXPECT_EQ(FileBytes(WorkingCopy()), FileBytes(m_profile.LinuxPath("Sounds/two.wav")));
    }
}

TEST_F(VoiceMemoTest, RecordWithoutASoundInputShowsBothErrorsAndRecordsNothing) {
    m_profile.SetHostValue(L"Host", L"VoiceCaptureSource", L"no-such-mic.wav");
    // Each of the two messages needs its own answer; Play staying off shows that no working copy
    // was made.
    const std::vector<CStepAgent::Step> steps = {
        [](WindowOperator& op) { op.Click(kRecord); },
        [](WindowOperator& op) { op.Answer("ok"); },
        [](WindowOperator& op) { op.Answer("ok"); },
        Expect(kPlay, false),
    };
    EXPECT_EQ(Show(steps), 1);
    ASSERT_EQ(CDesktop::Instance().Shown().size(), 2u);
    // The first says what to connect or where to name a capture source, the second what
    // came of it; neither speaks of device identifiers.
    const std::wstring& first = CDesktop::Instance().Shown()[0].text;
    EXPECT_EQ(first, L"No sound input is available to record from: the capture source " +
                         win32::Widen(m_profile.Folder() + "/no-such-mic.wav") +
                         L" does not exist. Name an existing WAV file (VoiceCaptureSource in " +
                         win32::Widen(m_profile.Folder() + "/host.ini") +
                         L"), or leave it empty to record from a microphone, then try again.");
    EXPECT_EQ(CDesktop::Instance().Shown()[1].text,
              L"Nothing was recorded: the recording device could not be opened.");
    EXPECT_FALSE(fs::exists(Target()));
}

TEST_F(VoiceMemoTest, AddRemembersTheLastFileAndRefusesAMissingOne) {
    const std::string documents = m_profile.LinuxPath("Users/Documents");
    fs::create_directories(documents);
    // With no remembered file yet, the dialog opens in this folder with an empty name; the sheet
    // shows it as a drive path.
    setenv("XDG_DOCUMENTS_DIR", documents.c_str(), 1);
    std::wstring firstFolder, firstName, secondFolder, secondName;
    std::vector<CStepAgent::Step> steps = {
        [](WindowOperator& op) { op.Click(kAdd); },
        [&](WindowOperator& op) {
            firstFolder = op.Text(IDC_FILEDIALOG_FOLDER);
            firstName = op.Text(IDC_FILEDIALOG_NAME);
            op.Choose("C:\\Sounds\\two.wav");
        },
        [](WindowOperator& op) { op.Click(kAdd); },
        [&](WindowOperator& op) {
            secondFolder = op.Text(IDC_FILEDIALOG_FOLDER);
            secondName = op.Text(IDC_FILEDIALOG_NAME);
            op.Choose("C:\\Sounds\\missing.wav");
        },
        [](WindowOperator& op) { op.Answer("ok"); },
        // Cancelling the dialog changes nothing.
        [](WindowOperator& op) { op.Click(kAdd); },
        [](WindowOperator& op) { op.Choose("cancel"); },
    };
    Show(steps, IDCANCEL);
    // The variable is dropped again so that later tests in the same process do not see it.
    unsetenv("XDG_DOCUMENTS_DIR");
    EXPECT_EQ(firstFolder, L"C:\\Users\\Documents");
    EXPECT_EQ(firstName, L"");
    EXPECT_EQ(secondFolder, L"C:\\Sounds");
    EXPECT_EQ(secondName, L"two.wav");
    ASSERT_EQ(CDesktop::Instance().Shown().size(), 1u);
    EXPECT_EQ(CDesktop::Instance().Shown()[0].text, L"The WAV file does not exist.");
    // Cancel of the sheet leaves the target alone; the working copy and the path stay.
    EXPECT_FALSE(fs::exists(Target()));
    // Neither the missing file nor the cancelled dialog replaced what the first Add had copied and
    // remembered.
    EXPECT_EQ(FileBytes(WorkingCopy()), FileBytes(m_profile.LinuxPath("Sounds/two.wav")));
    const std::wstring settings = L"C:\\QDProp\\Voice.ini";
    wchar_t path[kQdcBufferSize] = {};
    GetPrivateProfileStringW(L"WaveFilePath", L"Path", L"", path, kQdcBufferSize, settings.c_str());
    EXPECT_STREQ(path, L"C:\\Sounds\\two.wav");
}

TEST_F(VoiceMemoTest, FailedMoveIsReportedAndKeepsTheWorkingCopy) {
    // Without its folder the target cannot be created, so the move on OK has to fail.
    fs::remove_all(m_profile.LinuxPath("QDProp/Memos"));
    std::vector<CStepAgent::Step> steps;
    PushAdd(steps, "Sounds/one.wav");
    steps.push_back([](WindowOperator& op) { op.Click(kReadOnly); });
    // Show does not fit here: it makes the click on OK the last step, but this OK brings up a
    // message that needs one more.
    CStepAgent agent;
    for (CStepAgent::Step& step : steps) {
        agent.Then(std::move(step));
    }
    agent.Then([](WindowOperator& op) { op.Click(IDOK); }).Then([](WindowOperator& op) {
        EXPECT_EQ(op.Window()->cls, WindowClass::MessageBox);
        op.Answer("ok");
    });
    ScopedAgent scoped(&agent);
    EXPECT_EQ(ShowFileProp(nullptr, &m_record, TRUE), 1);
    EXPECT_FALSE(agent.HasFailed()) << agent.Failure();
    ASSERT_EQ(CDesktop::Instance().Shown().size(), 1u);
    EXPECT_TRUE(fs::exists(WorkingCopy()));
    // OK went on with the read-only attribute.
    struct stat st {};
    ASSERT_EQ(stat(m_profile.LinuxPath("Docs/a.pdf").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & S_IWUSR, 0u);
}

TEST_F(VoiceMemoTest, ServerMemoIsMovedToTheTargetEvenWithoutVoiceMemos) {
    // The move must not depend on the setting, so both values go through the same checks.
    for (const wchar_t* support : {L"1", L"0"}) {
        SCOPED_TRACE(win32::Narrow(support));
        m_profile.SetHostValue(L"Host", L"SupportVoiceMemo", support);
        m_profile.WriteFile("QDProp/Server/srv/rec/talk.wav", Wav(1, 8000, 8));
        m_profile.WriteFile("QDProp/Server/srv/rec/talk.jpg", "picture");
        std::ofstream(m_profile.LinuxPath("QDProp/Server/list.txt")) << "srv/rec/talk.wav\n";
        m_record.nKind = kKindSound;
        m_record.strFolder = L"srv/rec";
        m_record.strName = L"talk.jpg";
        Show({[&](WindowOperator& op) {
            EXPECT_FALSE(op.IsVisible(kAdd));
            EXPECT_FALSE(op.IsVisible(kPlay));
        }});
        // The target is looked up by the local path of the server document, not by the srv/rec
        // name in the record.
        wchar_t buffer[kQdcBufferSize] = {};
        QDC_DBGetPropertyInfo(L"C:\\QDProp\\Server\\srv\\rec\\talk.jpg", kQdcPropertyVoiceMemo,
                              buffer, kQdcBufferSize);
        const std::string target = *win32::DriveNamespace::Instance().Resolve(buffer);
        EXPECT_EQ(FileBytes(target), Wav(1, 8000, 8));
        EXPECT_FALSE(fs::exists(m_profile.LinuxPath("QDProp/Server/srv/rec/talk.wav")));
        // Removed so that the second pass cannot find the first one's memo and pass on it.
        fs::remove(target);
    }
}

TEST_F(VoiceMemoTest, TheDocumentsOwnFileIsNeverTakenForItsMemo) {
    // A memo place that is another name of the document (a damaged catalogue, a host that names
    // the document itself) is no memo: nothing offers to play or delete it, OK moves nothing.
    const std::string document = m_profile.LinuxPath("Docs/a.pdf");
    // Through this link a commit would write one.wav over the document, so the added sound must
    // not be stored.
    fs::create_symlink(document, Target());
    std::vector<CStepAgent::Step> steps = {Expect(kPlay, false), Expect(kDelete, false)};
    PushAdd(steps, "Sounds/one.wav");
    EXPECT_EQ(Show(steps), 1);
    EXPECT_EQ(FileBytes(document), std::optional<std::string>("document"));
    fs::remove(Target());

    // A server recording whose server memo is a link to the recording.
    m_profile.WriteFile("QDProp/Server/srv/rec/r.wav", Wav(1, 8000, 8));
    // Moving the link as if it were a memo would leave a target that is the recording itself.
    fs::create_symlink(m_profile.LinuxPath("QDProp/Server/srv/rec/r.wav"),
                       m_profile.LinuxPath("QDProp/Server/srv/rec/r.wav.wav"));
    m_record.nKind = kKindSound;
    m_record.strFolder = L"srv/rec/";
    m_record.strName = L"r.wav";
    EXPECT_EQ(Show({}), 1);
    EXPECT_FALSE(fs::exists(TargetOf(L"C:\\QDProp\\Server\\srv\\rec\\r.wav")));
    EXPECT_EQ(FileBytes(m_profile.LinuxPath("QDProp/Server/srv/rec/r.wav")), Wav(1, 8000, 8));
}

TEST_F(VoiceMemoTest, WithoutVoiceMemosTheGroupIsHiddenAndOkChangesNothing) {
    StoreMemo("stored");
    m_profile.SetHostValue(L"Host", L"SupportVoiceMemo", L"0");
    Show({[](WindowOperator& op) {
        for (int id : {kGroup, kAdd, kRecord, kPlay, kDelete, kInfo}) {
            SCOPED_TRACE(id);
            EXPECT_FALSE(op.IsVisible(id));
        }
        // This control is still there, which shows that the page is up and the checks in the loop
        // are not passing for want of it.
        EXPECT_TRUE(op.IsVisible(kReadOnly));
    }});
    EXPECT_EQ(FileBytes(Target()), std::optional<std::string>("stored"));
}

TEST_F(VoiceMemoTest, SoundRecordingShowsItsAudioFormat) {
    struct Row {
        const char* name;
        std::string bytes;
        const wchar_t* line;
    };
    const std::string wav = Wav(2, 44100, 16);
    // Offsets are those of Wav: a cut at 50 falls in the samples and the format is still read,
    // while 30 falls inside the format block, which ends at 36, and 14 inside the chunk id at 12.
    // Bytes 16 to 19 hold the chunk size that one row sets to 0xFFFFFFFF. The rows whose format
    // cannot be read give the plain text.
    const Row rows[] = {
        {"44100 Hz stereo 16 bits", wav, L"PCM , Stereo , 44100 Hz , 16 Bit"},
        {"8000 Hz mono 8 bits", Wav(1, 8000, 8), L"PCM , Mono , 8000 Hz , 8 Bit"},
        {"six channels count as stereo", Wav(6, 48000, 24), L"PCM , Stereo , 48000 Hz , 24 Bit"},
        {"longer format block", Wav(1, 16000, 16, 8, 18), L"PCM , Mono , 16000 Hz , 16 Bit"},
        {"audio stream of an AVI file", Avi(2, 22050, 16), L"PCM , Stereo , 22050 Hz , 16 Bit"},
        {"data cut short", wav.substr(0, 50), L"PCM , Stereo , 44100 Hz , 16 Bit"},
        {"empty file", "", L"Voice information"},
        {"not RIFF", "RIFX" + wav.substr(4), L"Voice information"},
        {"neither WAVE nor AVI", wav.substr(0, 8) + "WAVX" + wav.substr(12), L"Voice information"},
        {"cut inside the format", wav.substr(0, 30), L"Voice information"},
        {"cut inside a chunk header", wav.substr(0, 14), L"Voice information"},
        {"format block too short", Wav(2, 44100, 16, 8, 14), L"Voice information"},
        {"format chunk claims 4 GB",
         wav.substr(0, 16) + std::string("\xFF\xFF\xFF\xFF", 4) + wav.substr(20),
         L"Voice information"},
        {"AVI without streams", Avi(2, 22050, 16).substr(0, 12), L"Voice information"},
    };
    m_record.nKind = kKindSound;
    m_record.strName = L"rec.wav";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        m_profile.WriteFile("Docs/rec.wav", row.bytes);
        Show({[&](WindowOperator& op) {
                 EXPECT_EQ(op.Text(kGroup), L"Voice Information");
                 EXPECT_EQ(op.Text(kInfo), row.line);
                 for (int id : {kAdd, kRecord, kPlay, kDelete}) {
                     EXPECT_FALSE(op.IsVisible(id));
                 }
             }},
             IDCANCEL);
    }
}

// A FIFO where a document, a stored memo or the capture source should be: a FIFO's open
// waits for a writer, so none of them may be opened to be read; the sheet treats each as a
// file it cannot read, and a FIFO's mode is no read-only attribute to change.
TEST_F(VoiceMemoTest, AFifoInPlaceOfAFileNeverBlocks) {
    alarm(60);  // a regression blocks for ever: end it as a failure
    const auto fifo = [](const std::string& path) {
        // mkfifo fails if the path exists, so a file already written there goes first.
        fs::remove(path);
        ASSERT_EQ(mkfifo(path.c_str(), 0644), 0) << path;
    };
    fifo(Target());
    fifo(m_profile.Folder() + "/mic.wav");
    struct Row {
        const char* name;
        int kind;
        const wchar_t* file;
    };
    for (const Row& row : {Row{"document", kKindDocument, L"a.pdf"},
                           Row{"sound recording", kKindSound, L"rec.wav"}}) {
        SCOPED_TRACE(row.name);
        const std::string document = m_profile.LinuxPath("Docs/" + win32::Narrow(row.file));
        fifo(document);
        m_record.nKind = row.kind;
        m_record.strName = row.file;
        std::vector<CStepAgent::Step> steps = {[](WindowOperator& op) { op.Click(kReadOnly); }};
        if (row.kind == kKindDocument) {
            steps.push_back([](WindowOperator& op) { op.Click(kPlay); });
            // A capture source that cannot be read is no sound input: both errors are told.
            steps.push_back([](WindowOperator& op) { op.Click(kRecord); });
            steps.push_back([](WindowOperator& op) { op.Answer("ok"); });
            steps.push_back([](WindowOperator& op) { op.Answer("ok"); });
        }
        EXPECT_EQ(Show(steps), 1);
        struct stat st {};
        ASSERT_EQ(stat(document.c_str(), &st), 0);
        EXPECT_TRUE(S_ISFIFO(st.st_mode));
        // The click on read-only would have cleared the write bit of a regular file; here the mode
        // stays 0644.
        EXPECT_EQ(st.st_mode & 0777, 0644u);
        // No sink file means that Play did not start on the memo's FIFO.
        EXPECT_FALSE(fs::exists(Sink()));
    }
    // Cancels the pending alarm, which would otherwise end the whole process during later tests.
    alarm(0);
}

}  // namespace
