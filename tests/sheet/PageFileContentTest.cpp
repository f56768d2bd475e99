// The File Content page as a person sees it, for pictures, other documents and server
// documents with and without a local copy.
#include "qdprop/sheet/PageFileContent.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <gtest/gtest.h>

#include "platform/afx/PropertySheet.h"
#include "platform/afx/StepAgent.h"
#include "platform/afx/WindowDump.h"
#include "qdprop/ShowFileProp.h"
#include "qdprop/sheet/FileContentText.h"
#include "support/TestProfile.h"

namespace {

// Shows the File Content page inside the real sheet and compares its controls with the record and
// the file behind it. Picture and ServerPictureCreated build records; Show opens the sheet, turns
// to the page, runs the test's action and lets Read copy the controls into a PageView before it
// cancels. The checks then work on that copy. For a server document, dates and size come from the
// local copy when there is one and from the record's stored fields otherwise, and the tests set
// the two apart by giving them different values.
constexpr int kFileName = 1039, kType = 1040, kTypeLabel = 1035, kResolution = 1041,
              kResolutionLabel = 1036, kCreate = 1042, kModify = 1052, kSize = 1043,
              kUnit = 1045, kUnitLabel = 1044, kWidth = 1046, kHeight = 1047, kGroup = 1053,
              kSizeLabel = 1037;

// What the page shows, read off its controls.
struct PageView {
    // The maps are keyed by control id. The checks use at(), which throws for an id the page does
    // not have, so a missing control is not taken for an empty one.
    std::map<int, std::wstring> text;
    std::map<int, bool> visible;
    std::map<int, RECT> rect;
    std::vector<std::wstring> units;
};

PageView Read(WindowOperator& op) {
    PageView view;
    HWND page = op.CurrentPage();
    for (HWND c : page->children) {
        view.text[c->id] = c->text;
        // Reads the control's own style bit; IsWindowVisible would also depend on whether its
        // parents are visible.
        view.visible[c->id] = (c->style & WS_VISIBLE) != 0;
        view.rect[c->id] = c->rect;
    }
    view.units = op.Control(kUnit)->items;
    return view;
}

// Shows the sheet for the record, runs `act` on the File Content page, then cancels.
PageView Show(FilePropRecord& record,
              const std::function<void(WindowOperator&)>& act = [](WindowOperator&) {}) {
    PageView view;
    CStepAgent agent;
    agent.Then([&](WindowOperator& op) {
        // An Information page stands before File Content when the sheet has one.
        const std::vector<std::wstring>& tabs =
            GetDlgItem(op.Window(), AFX_IDC_TAB_CONTROL)->items;
        // The page is found by its English tab title, so a test that renames the tab in the string
        // file could not use this helper. Without a match the sheet stays on the page it opened
        // with.
        for (size_t i = 0; i < tabs.size(); ++i) {
            if (tabs[i] == L"File Content") {
                op.ShowPage(static_cast<int>(i));
            }
        }
        // Runs before the reading, so the returned view holds the state the action left behind.
        act(op);
        view = Read(op);
        op.Click(IDCANCEL);
    });
    ScopedAgent scoped(&agent);
    ShowFileProp(nullptr, &record, TRUE);
    EXPECT_FALSE(agent.HasFailed()) << agent.Failure();
    return view;
}

std::wstring Date(int year, int month, int day) {
    // Uses the page's own DateText, so a comparison with this shows which date was chosen but not
    // whether its wording is right. The wording is fixed by the tests that expect a literal text
    // such as "Monday, March 05 2007".
    return DateText(CTime(year, month, day, 0, 0, 0)).Str();
}

FilePropRecord Picture(const TestProfile& profile) {
    // The tests expect literal texts worked out from these values: 3000 bytes are 2.9 kilobytes
    // and show as 2 KB, and 2835 pels per metre show as 72 DPI.
    const std::string path = profile.WriteFile("Docs/p.jpg", std::string(3000, 'x'));
    SetFileDate(path, 2007, 3, 5);
    FilePropRecord record;
    record.nKind = kKindPicture;
    record.strFolder = L"C:\\Docs\\";
    record.strName = L"p.jpg";
    record.strImageType = L"JPEG Image";
    record.nXPelsPerMeter = record.nYPelsPerMeter = 2835;
    record.nWidth = 1600;
    record.nHeight = 1200;
    return record;
}

// A server picture without a local copy, its creation date as the record stores it.
FilePropRecord ServerPictureCreated(const TestProfile& profile, const wchar_t* year,
                                    const wchar_t* month, const wchar_t* day) {
    // No test that calls this writes a copy under QDProp/Server, so the page has to use the stored
    // dates. The modification date is a valid one, which leaves the creation date as the only one
    // that can be refused.
    FilePropRecord record = Picture(profile);
    record.strFolder = L"srv/docs";
    record.strYear = year;
    record.strMonth = month;
    record.strDay = day;
    record.strModYear = L"2008";
    record.strModMonth = L"12";
    record.strModDay = L"31";
    return record;
}

class PageFileContentTest : public testing::Test {
protected:
    // File times become calendar days through the local time zone. Fixing it to UTC keeps the
    // expected days the same on each machine, and tzset makes the C library take up the new value
    // at once.
    void SetUp() override { setenv("TZ", "UTC", 1), tzset(); }
    TestProfile m_profile;
};

TEST_F(PageFileContentTest, LocalPicture) {
    FilePropRecord record = Picture(m_profile);
    const PageView view = Show(record);
    EXPECT_EQ(view.text.at(kFileName), L"C:\\Docs\\p.jpg");
    EXPECT_EQ(view.text.at(kType), L"JPEG Image");
    EXPECT_EQ(view.text.at(kTypeLabel), L"Image Type:");
    EXPECT_EQ(view.text.at(kResolution), L"72 x 72 DPI");
    EXPECT_EQ(view.text.at(kSize), L"2 KB");
    EXPECT_EQ(view.text.at(kModify), L"Monday, March 05 2007");
    EXPECT_FALSE(view.text.at(kCreate).empty());
    EXPECT_EQ(view.text.at(kWidth), L"1600");
    EXPECT_EQ(view.text.at(kHeight), L"1200");
    EXPECT_EQ(view.units, (std::vector<std::wstring>{L"Pixel", L"Inch", L"Centimeter"}));
    EXPECT_TRUE(view.visible.at(kUnit) && view.visible.at(kResolutionLabel));
}

TEST_F(PageFileContentTest, UnitChoiceChangesTheDimensionTexts) {
    FilePropRecord record = Picture(m_profile);
    struct Step {
        int unit;
        const wchar_t* width;
        const wchar_t* height;
    };
    std::vector<std::pair<std::wstring, std::wstring>> seen;
    Show(record, [&](WindowOperator& op) {
        // Unit 2 is chosen twice in a row on purpose. The texts have to be worked out from the
        // record's pixels each time; converting the text on show would change 56.4 again and could
        // not lead back to exactly 1600.
        for (const Step& s : {Step{1, L"22.2", L"16.7"}, Step{2, L"56.4", L"42.3"},
                              Step{2, L"56.4", L"42.3"}, Step{0, L"1600", L"1200"}}) {
            op.Select(kUnit, s.unit);
            EXPECT_EQ(op.Text(kWidth), s.width);
            EXPECT_EQ(op.Text(kHeight), s.height);
        }
    });
    // A new sheet starts again with pixels.
    const PageView again = Show(record);
    EXPECT_EQ(again.text.at(kWidth), L"1600");
}

TEST_F(PageFileContentTest, UnknownResolutionUsesTheScreen) {
    FilePropRecord record = Picture(m_profile);
    // One unknown direction is enough: the vertical value is still 2835, yet the resolution stays
    // empty and both dimensions use the screen's 96 dpi.
    record.nXPelsPerMeter = 0;
    const PageView view = Show(record, [](WindowOperator& op) { op.Select(kUnit, 1); });
    EXPECT_EQ(view.text.at(kResolution), L"");
    EXPECT_EQ(view.text.at(kWidth), L"16.7");  // 1600 / 96
    EXPECT_EQ(view.text.at(kHeight), L"12.5");
}

TEST_F(PageFileContentTest, DocumentThatIsNoPicture) {
    m_profile.WriteFile("Docs/a.txt", "text");
    FilePropRecord record;
    record.nKind = kKindDocument;
    record.strFolder = L"C:\\Docs\\";
    record.strName = L"a.txt";
    record.strImageType = L"Text Document";
    // Set so that the empty width and height below show that the page ignores these fields for a
    // document, not that they were missing.
    record.nWidth = 100;
    record.nHeight = 100;
    const PageView view = Show(record);
    for (int id : {kUnit, kUnitLabel, kResolution, kResolutionLabel}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(view.visible.at(id));
    }
    EXPECT_EQ(view.text.at(kTypeLabel), L"Document Type:");
    EXPECT_EQ(view.text.at(kWidth), L"");
    EXPECT_EQ(view.text.at(kHeight), L"");
    EXPECT_EQ(view.text.at(kSize), L"1 KB");
    // Rows below the resolution row move up by one row (81 - 60 dialog units = 31 pixels),
    // and the group box is shortened by as much.
    EXPECT_EQ(view.rect.at(kTypeLabel).top, 90);
    EXPECT_EQ(view.rect.at(kSizeLabel).top, 210 - 31);
    EXPECT_EQ(view.rect.at(kGroup).bottom - view.rect.at(kGroup).top, 202 - 31);
    EXPECT_EQ(view.rect.at(kGroup).top, 43);
}

TEST_F(PageFileContentTest, ServerDocumentWithoutLocalCopy) {
    FilePropRecord record = Picture(m_profile);
    record.strFolder = L"srv/docs";
    record.strYear = L"2007";
    record.strMonth = L"3";
    record.strDay = L"5";
    // The leading blank is skipped when the number is read, so this still counts as the year 2008.
    record.strModYear = L" 2008";
    record.strModMonth = L"12";
    record.strModDay = L"31";
    record.nHeight = 5000;  // the host's byte count for a server document
    const PageView view = Show(record);
    EXPECT_EQ(view.text.at(kFileName), L"srv/docs/p.jpg");
    // Empty without a local copy, although the record still holds 2835 pels per metre and a width
    // of 1600.
    EXPECT_EQ(view.text.at(kResolution), L"");
    EXPECT_EQ(view.text.at(kWidth), L"");
    EXPECT_EQ(view.text.at(kCreate), Date(2007, 3, 5));
    EXPECT_EQ(view.text.at(kModify), Date(2008, 12, 31));
    // 5000 / 1024 is 4.88, cut to 4, so the size comes from nHeight; the 3000 bytes of the file in
    // Docs would show as 2 KB.
    EXPECT_EQ(view.text.at(kSize), L"4 KB");
}

TEST_F(PageFileContentTest, ServerDocumentWithLocalCopy) {
    FilePropRecord record = Picture(m_profile);
    record.strFolder = L"srv/docs";
    // Size and date differ from those of Docs/p.jpg, and nHeight is 1200 here, so 4 KB and the
    // June date can come from this copy alone.
    const std::string copy =
        m_profile.WriteFile("QDProp/Server/srv/docs/p.jpg", std::string(5000, 'y'));
    SetFileDate(copy, 2010, 6, 1);
    const PageView view = Show(record);
    EXPECT_EQ(view.text.at(kFileName), L"srv/docs/p.jpg");
    EXPECT_EQ(view.text.at(kModify), L"Tuesday, June 01 2010");
    EXPECT_EQ(view.text.at(kSize), L"4 KB");
    EXPECT_EQ(view.text.at(kResolution), L"72 x 72 DPI");
}

TEST_F(PageFileContentTest, InvalidStoredDateIsReportedAndStopsTheTexts) {
    struct Row {
        const char* name;
        const wchar_t* year;
        const wchar_t* month;
        const wchar_t* day;
        const wchar_t* named;  // how the message names the date
    };
    const Row rows[] = {{"year before 1900", L"1899", L"1", L"1", L"1899-01-01"},
                        {"month 13", L"2007", L"13", L"1", L"2007-13-01"},
                        {"day 0", L"2007", L"1", L"0", L"2007-01-00"},
                        {"no digits", L"abc", L"1", L"1", L"0-01-01"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The desktop is one object for the whole process and remembers the boxes it has shown.
        // Without the reset the second row would count two.
        CDesktop::Instance().Reset();
        FilePropRecord record = ServerPictureCreated(m_profile, row.year, row.month, row.day);
        std::wstring box;
        CStepAgent agent;
        // The message box comes up before the sheet can be worked, so its step has to be queued
        // first. Show cannot be used here, because its single step would meet the box. No page
        // needs turning, since a server picture's sheet opens on File Content.
        agent.Then([&](WindowOperator& op) {
            box = WindowText(GetDlgItem(op.Window(), 0xFFFF));
            op.Answer("ok");
        });
        PageView view;
        agent.Then([&](WindowOperator& op) {
            view = Read(op);
            op.Click(IDCANCEL);
        });
        ScopedAgent scoped(&agent);
        ShowFileProp(nullptr, &record, TRUE);
        ASSERT_FALSE(agent.HasFailed()) << agent.Failure();
        // An ASSERT, because the next check reads the first element and needs it to exist.
        ASSERT_EQ(CDesktop::Instance().Shown().size(), 1u);
        EXPECT_EQ(CDesktop::Instance().Shown()[0].style, MB_ICONEXCLAMATION);
        EXPECT_NE(box.find(row.named), std::wstring::npos) << box;
        // None of the six texts reached its control; the page itself is still usable.
        EXPECT_EQ(view.text.at(kFileName), L"");
        EXPECT_EQ(view.text.at(kType), L"");
    }
}

TEST_F(PageFileContentTest, ADateTheRecordDoesNotHaveIsNoDate) {
    struct Row {
        const char* name;
        const wchar_t* year;
        const wchar_t* month;
        const wchar_t* day;
    };
    // A blank year is enough to mean no date, whatever month and day say, and so are zeros in all
    // three fields. The year "abc" of the test above also reads as 0, but with month and day 1 it
    // is reported.
    const Row rows[] = {{"empty", L"", L"", L""},
                        {"year 0", L"0", L"00", L"00"},
                        {"blank year", L"  ", L"5", L"3"},
                        {"zeros", L"0000", L"0", L"0"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CDesktop::Instance().Reset();
        FilePropRecord record = ServerPictureCreated(m_profile, row.year, row.month, row.day);
        const PageView view = Show(record);
        EXPECT_TRUE(CDesktop::Instance().Shown().empty());
        // A date that is absent empties its own text and no other, whereas an invalid one keeps
        // all the texts from being set.
        EXPECT_EQ(view.text.at(kCreate), L"");
        EXPECT_EQ(view.text.at(kModify), Date(2008, 12, 31));
        EXPECT_EQ(view.text.at(kFileName), L"srv/docs/p.jpg");
    }
}

TEST_F(PageFileContentTest, MissingFileLeavesDatesAndSizeEmpty) {
    FilePropRecord record = Picture(m_profile);
    record.strName = L"gone.jpg";
    const PageView view = Show(record);
    EXPECT_EQ(view.text.at(kFileName), L"C:\\Docs\\gone.jpg");
    EXPECT_EQ(view.text.at(kCreate), L"");
    EXPECT_EQ(view.text.at(kModify), L"");
    // A local file that is missing gives no size; nHeight, here 1200, stands in for the size of
    // server documents and is not used.
    EXPECT_EQ(view.text.at(kSize), L"");
    EXPECT_TRUE(CDesktop::Instance().Shown().empty());
}

TEST_F(PageFileContentTest, SizeOfAThreeGigabyteFile) {
    const std::string path = m_profile.LinuxPath("Docs/big.tif");
    const int fd = open(path.c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    // The length lies above the largest signed 32-bit number, so a size kept in an int would come
    // out wrong. 3 * 1024 * 1024 gives the expected 3145728 KB.
    ASSERT_EQ(ftruncate(fd, 3LL << 30), 0);  // sparse: takes no space
    close(fd);
    FilePropRecord record = Picture(m_profile);
    record.strName = L"big.tif";
    EXPECT_EQ(Show(record).text.at(kSize), L"3145728 KB");
}

}  // namespace
