// The File Content page's texts as pure functions.
#include "qdprop/sheet/FileContentText.h"

#include <gtest/gtest.h>

#include "qdprop/host/RecordPaths.h"

namespace {

// Checks the page's text functions with plain values and no window: sizes, resolutions, dimensions
// and stored numbers, then the three paths made from a record's folder and name. The tests walk
// tables of rows, and SCOPED_TRACE puts the row's name or input into a failure message.
TEST(FileContentText, SizeInKilobytes) {
    struct Row {
        const char* name;
        int64_t bytes;
        const wchar_t* text;
    };
    // Kilobytes are cut off, not rounded, so 2047 bytes are still 1 KB; 1 to 1023 bytes are raised
    // to 1 KB. The sizes in GiB would go wrong in 32-bit arithmetic.
    const Row rows[] = {
        {"empty", 0, L"0 KB"},
        {"one byte counts as a kilobyte", 1, L"1 KB"},
        {"just under", 1023, L"1 KB"},
        {"exactly one", 1024, L"1 KB"},
        {"truncated", 2047, L"1 KB"},
        {"two", 2048, L"2 KB"},
        {"3 GiB keeps its true size", 3LL << 30, L"3145728 KB"},
        {"beyond 4 GiB", (5LL << 30) + 512, L"5242880 KB"},
        {"unknown size from the record", -1, L"0 KB"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(SizeText(row.bytes).Str(), row.text);
    }
}

TEST(FileContentText, ResolutionFromPelsPerMeter) {
    struct Row {
        int32_t ppm;
        int dpi;
    };
    // The result is the pels per metre times 0.0254, plus one half, cut toward zero. 20 gives
    // 0.508 + 0.5, so 1, while 19 gives 0.98, so 0. The same steps turn -2835 into -72.009 + 0.5 =
    // -71.509, hence -71.
    const Row rows[] = {{2835, 72}, {3780, 96}, {11811, 300}, {0, 0}, {19, 0},
                        {20, 1},    {-2835, -71}, {2147483647, 54546085}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.ppm);
        EXPECT_EQ(PelsPerMeterToDpi(row.ppm), row.dpi);
    }
    EXPECT_EQ(ResolutionText(72, 72).Str(), L"72 x 72 DPI");
}

TEST(FileContentText, DimensionsInEachUnit) {
    struct Row {
        const char* name;
        SizeUnit unit;
        int dpi;
        const wchar_t* width;
        const wchar_t* height;
    };
    const Row rows[] = {
        {"pixels", SizeUnit::Pixel, 72, L"1600", L"1200"},
        {"inches at 72 dpi", SizeUnit::Inch, 72, L"22.2", L"16.7"},
        {"centimetres at 72 dpi", SizeUnit::Centimetre, 72, L"56.4", L"42.3"},
        {"inches at the screen's 96 dpi", SizeUnit::Inch, 96, L"16.7", L"12.5"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // 1600 / 72 is 22.22 inches, shown as 22.2, and times 2.54 it is 56.44 centimetres, shown
        // as 56.4.
        const auto [w, h] = DimensionTexts(1600, 1200, row.unit, row.dpi, row.dpi);
        EXPECT_EQ(w.Str(), row.width);
        EXPECT_EQ(h.Str(), row.height);
    }
    // "%4.1f" pads short values to four characters.
    EXPECT_EQ(DimensionTexts(10, 10, SizeUnit::Inch, 96, 96).first.Str(), L" 0.1");
}

TEST(FileContentText, DecimalValueOfStoredTexts) {
    struct Row {
        const wchar_t* text;
        int value;
    };
    // Leading blanks and a sign are accepted, and reading stops at the first character that is no
    // digit. A value too large for int ends at its maximum instead of wrapping.
    const Row rows[] = {{L"2007", 2007}, {L"  07", 7},     {L"+3", 3},   {L"-1", -1},
                        {L"12abc", 12},  {L"abc", 0},      {L"", 0},     {L"\t5", 5},
                        {L"99999999999", 2147483647}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(row.text)));
        EXPECT_EQ(DecimalValue(row.text), row.value);
    }
}

TEST(RecordPaths, LocalServerAndPreviewPaths) {
    struct Row {
        const wchar_t* folder;
        const wchar_t* local;
        const wchar_t* server;
        const wchar_t* preview;
    };
    // The local path glues folder and name as they stand. The server path adds a slash unless the
    // folder ends in one, and a final backslash does not count as one. The preview path adds a
    // separator where none stands, in the folder's own style.
    const Row rows[] = {
        {L"C:\\Docs\\", L"C:\\Docs\\a.tif", L"C:\\Docs\\/a.tif", L"C:\\Docs\\a.tif"},
        {L"C:\\Docs", L"C:\\Docsa.tif", L"C:\\Docs/a.tif", L"C:\\Docs\\a.tif"},
        {L"srv/docs", L"srv/docsa.tif", L"srv/docs/a.tif", L"srv/docs/a.tif"},
        {L"srv/docs/", L"srv/docs/a.tif", L"srv/docs/a.tif", L"srv/docs/a.tif"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(row.folder)));
        FilePropRecord record;
        record.strFolder = row.folder;
        record.strName = L"a.tif";
        EXPECT_EQ(LocalFullPath(record).Str(), row.local);
        EXPECT_EQ(ServerPath(record).Str(), row.server);
        EXPECT_EQ(PreviewPath(record).Str(), row.preview);
    }
}

}  // namespace
