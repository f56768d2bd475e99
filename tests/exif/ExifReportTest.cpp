// The report: each tag's line from record values, the report text, the golden reports of the
// sample pictures and the label file beside a picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "qdprop/exif/Exif.h"
#include "qdprop/exif/ExifReport.h"
#include "qdprop/exif/ExifTags.h"
#include "qdprop/exif/MemoryByteSource.h"
#include "support/ExifFixture.h"

namespace {

using namespace exiftest;

// Checks how Exif values held in an ExifInfoRecord become report text. The table test fills a
// fresh record by hand, formats one tag through FormatExifTag with the built-in labels and
// compares the whole line. Other tests take the full text from ExifReportText, or send picture
// bytes through MemoryByteSource and CExif::ReadExifInfo first and compare the result with a
// stored golden file. The last test goes through CExif::FormatTag, where the folder passed in
// decides which label file applies.
template <size_t N>
void SetText(WCHAR (&field)[N], const wchar_t* text) {
    std::wcsncpy(field, text, N - 1);
    // wcsncpy writes no terminator when the text fills all N - 1 places, so the last element is
    // set by hand; a longer text is cut, not written past the field.
    field[N - 1] = L'\0';
}

// label + " = " + value, as a report line shows them; "(absent)" when FormatTag says FALSE.
std::wstring Line(const ExifInfoRecord& record, WORD tag) {
    // Both strings start with a marker so that a formatter which writes to them and then returns
    // FALSE is caught below.
    std::wstring label = L"untouched";
    std::wstring value = L"untouched";
    if (!FormatExifTag(&record, tag, label, value, ExifDefaultLabels())) {
        // A refused tag must leave both output strings as they were. These are EXPECT checks, so a
        // failure is reported and the caller still gets its "(absent)".
        EXPECT_EQ(L"untouched", label);
        EXPECT_EQ(L"untouched", value);
        return L"(absent)";
    }
    return label + L" = " + value;
}

// One row of the table test: a function that prepares a blank record and the exact line that
// record must give. The std::function member lets lambdas with different captures sit in one
// array.
struct LineCase {
    const char* name;
    WORD tag;
    std::function<void(ExifInfoRecord&)> set;
    // The complete text, label and separator included, so a value without a name still leaves the
    // blank after the equals sign, as in "Flash = ".
    std::wstring line;
};

// The length 8 is given because the constructor without it would stop at the first zero byte and
// keep just "ab". The zero bytes must reach the formatter, which is expected to show them as six
// blanks.
const std::string kComment2Letters = std::string("ab\0\0\0\0\0\0", 8);
// Longer than the 255 characters a comment value may have. The code and separator "ASCII: " take 7
// of them, so 248 letters of the 300 remain in the expected line.
const std::string kLongComment(300, 'c');

TEST(ExifReportTest, LineOfEachTag) {
    using namespace exif;
    // Builds the setter for a version row. The returned lambda copies the pointer and not the
    // characters, so pass a string literal or other text that lives as long as the table.
    const auto version = [](const wchar_t* text, BOOL bR98) {
        return [=](ExifInfoRecord& r) {
            SetText(r.ExifVersion, text);
            r.bHasExifVersion = TRUE;
            r.m_bIsR98 = bR98;
        };
    };
    // The two member pointers let one helper fill any signed rational field together with its
    // presence flag. Value and flag belong together: a row that sets neither expects "(absent)".
    const auto srational = [](ExifSignedRational ExifInfoRecord::*field, BOOL ExifInfoRecord::*flag,
                              LONG n, LONG d) {
        return [=](ExifInfoRecord& r) {
            r.*field = {n, d};
            r.*flag = TRUE;
        };
    };
    // Same idea for unsigned fields, whose member type differs. A numerator of 0x80000000 fits
    // here as a DWORD, yet the expected line prints it as -2147483648.
    const auto urational = [](ExifUnsignedRational ExifInfoRecord::*field,
                              BOOL ExifInfoRecord::*flag, DWORD n, DWORD d) {
        return [=](ExifInfoRecord& r) {
            r.*field = {n, d};
            r.*flag = TRUE;
        };
    };
    // Setter for the fields that hold a code number, which the formatter turns into a name. The
    // table tries codes at both sides of each named range, such as 16, 17, 22 and 23 for the light
    // source.
    const auto word = [](WORD ExifInfoRecord::*field, BOOL ExifInfoRecord::*flag, WORD v) {
        return [=](ExifInfoRecord& r) {
            r.*field = v;
            r.*flag = TRUE;
        };
    };
    // The record receives a pointer into the caller's string and not a copy, so the string must
    // outlive the formatting; the two comment texts are namespace constants for that reason. A
    // null text stands for a comment with no bytes at all: length 0 and a null pointer.
    const auto comment = [](const wchar_t* code, const std::string* text) {
        return [=](ExifInfoRecord& r) {
            SetText(r.UserCommentCode, code);
            // size() counts the zero bytes too, so the short comment has length 8 and not 2.
            r.UserCommentLength = text ? static_cast<DWORD>(text->size()) : 0;
            r.UserCommentText = text ? reinterpret_cast<const BYTE*>(text->data()) : nullptr;
            r.bHasUserComment = TRUE;
        };
    };
    using R = ExifInfoRecord;
    // The rows fix these rules. A version gets its dot after the second character and loses one
    // leading zero: "0220" gives 2.20, "1000" gives 10.00, "123" gives 12.3 and an empty text
    // gives a lone dot. A rational with denominator 1 prints its numerator alone; any other
    // denominator, 0 included, prints as n/d without reducing, so 10/600 stays 10/600. Labels and
    // names are compared to the letter, including "3(APEX)" without a blank and the small s in
    // "standard light C".
    const LineCase cases[] = {
        {"version 0220", kTagExifVersion, version(L"0220", FALSE), L"Exif Version = 2.20"},
        {"version 0210 R98", kTagExifVersion, version(L"0210", TRUE),
         L"Exif Version = 2.10 (R98)"},
        {"version 1000", kTagExifVersion, version(L"1000", FALSE), L"Exif Version = 10.00"},
        {"version of two characters", kTagExifVersion, version(L"02", FALSE),
         L"Exif Version = 2."},
        {"version of three characters not starting with 0", kTagExifVersion,
         version(L"123", FALSE), L"Exif Version = 12.3"},
        {"empty version", kTagExifVersion, version(L"", FALSE), L"Exif Version = ."},
        {"FlashPix version never shows R98", kTagFlashpixVersion,
         [](R& r) {
             SetText(r.FlashpixVersion, L"0100");
             r.bHasFlashpixVersion = TRUE;
             // Set on purpose: the same flag adds " (R98)" to the Exif version line, and this row
             // fails if it ever reaches the FlashPix line.
             r.m_bIsR98 = TRUE;
         },
         L"FlashPix Version = 1.00"},
        {"date time original", kTagDateTimeOriginal,
         [](R& r) {
             SetText(r.DateTimeOriginal, L"2004:05:06 07:08:09");
             r.bHasDateTimeOriginal = TRUE;
         },
         L"Date Time Original = 2004:05:06 07:08:09"},
        {"date time digitized", kTagDateTimeDigitized,
         [](R& r) {
             // One second later than the time in the row above, so a formatter that mixes up the
             // two date fields gives a wrong line.
             SetText(r.DateTimeDigitized, L"2004:05:06 07:08:10");
             r.bHasDateTimeDigitized = TRUE;
         },
         L"Date Time Digitized = 2004:05:06 07:08:10"},
        {"shutter speed 59/10", kTagShutterSpeedValue,
         srational(&R::ShutterSpeedValue, &R::bHasShutterSpeedValue, 59, 10),
         L"Shutter Speed = 59/10 (APEX)"},
        {"shutter speed -6/1", kTagShutterSpeedValue,
         srational(&R::ShutterSpeedValue, &R::bHasShutterSpeedValue, -6, 1),
         L"Shutter Speed = -6 (APEX)"},
        {"aperture 5/1", kTagApertureValue,
         urational(&R::ApertureValue, &R::bHasApertureValue, 5, 1), L"Aperture = 5 (APEX)"},
        {"aperture above 2^31 prints signed", kTagApertureValue,
         urational(&R::ApertureValue, &R::bHasApertureValue, 0x80000000u, 2),
         L"Aperture = -2147483648/2 (APEX)"},
        {"brightness -1/3", kTagBrightnessValue,
         srational(&R::BrightnessValue, &R::bHasBrightnessValue, -1, 3),
         L"Brightness = -1/3 (APEX)"},
        {"exposure bias 0/0", kTagExposureBiasValue,
         srational(&R::ExposureBiasValue, &R::bHasExposureBiasValue, 0, 0),
         L"ExposureBias = 0/0 (APEX)"},
        {"max aperture 3/1", kTagMaxApertureValue,
         urational(&R::MaxApertureValue, &R::bHasMaxApertureValue, 3, 1),
         L"Max Aperture Ratio = 3(APEX)"},
        {"max aperture 30/10", kTagMaxApertureValue,
         urational(&R::MaxApertureValue, &R::bHasMaxApertureValue, 30, 10),
         L"Max Aperture Ratio = 30/10 (APEX)"},
        {"subject distance 2/1", kTagSubjectDistance,
         urational(&R::SubjectDistance, &R::bHasSubjectDistance, 2, 1),
         L"Subject Distance = 2 (meter)"},
        {"subject distance 35/10", kTagSubjectDistance,
         urational(&R::SubjectDistance, &R::bHasSubjectDistance, 35, 10),
         L"Subject Distance = 35/10 (meter)"},
        {"focal length 63/10", kTagFocalLength,
         urational(&R::FocalLength, &R::bHasFocalLength, 63, 10), L"Focal Length = 63/10 (mm)"},
        {"focal length 50/1", kTagFocalLength,
         urational(&R::FocalLength, &R::bHasFocalLength, 50, 1), L"Focal Length = 50 (mm)"},
        {"exposure time 1/60", kTagExposureTime,
         urational(&R::ExposureTime, &R::bHasExposureTime, 1, 60),
         L"Exposure Time = 1/60 (seconds)"},
        {"exposure time 10/600 is not reduced", kTagExposureTime,
         urational(&R::ExposureTime, &R::bHasExposureTime, 10, 600),
         L"Exposure Time = 10/600 (seconds)"},
        {"exposure time 2/1", kTagExposureTime,
         urational(&R::ExposureTime, &R::bHasExposureTime, 2, 1),
         L"Exposure Time = 2 (seconds)"},
        {"f-number 28/10", kTagFNumber, urational(&R::FNumber, &R::bHasFNumber, 28, 10),
         L"F-number = 28/10"},
        {"f-number 4/1", kTagFNumber, urational(&R::FNumber, &R::bHasFNumber, 4, 1),
         L"F-number = 4"},
        {"f-number 4/0", kTagFNumber, urational(&R::FNumber, &R::bHasFNumber, 4, 0),
         L"F-number = 4/0"},
        {"metering 0", kTagMeteringMode, word(&R::MeteringMode, &R::bHasMeteringMode, 0),
         L"Metering Mode = unknown"},
        {"metering 1", kTagMeteringMode, word(&R::MeteringMode, &R::bHasMeteringMode, 1),
         L"Metering Mode = average"},
        {"metering 2", kTagMeteringMode, word(&R::MeteringMode, &R::bHasMeteringMode, 2),
         L"Metering Mode = center weighted average"},
        {"metering 3", kTagMeteringMode, word(&R::MeteringMode, &R::bHasMeteringMode, 3),
         L"Metering Mode = spot"},
        {"metering 4", kTagMeteringMode, word(&R::MeteringMode, &R::bHasMeteringMode, 4),
         L"Metering Mode = multispot"},
        {"metering 5", kTagMeteringMode, word(&R::MeteringMode, &R::bHasMeteringMode, 5),
         L"Metering Mode = pattern"},
        {"metering 6", kTagMeteringMode, word(&R::MeteringMode, &R::bHasMeteringMode, 6),
         L"Metering Mode = partial"},
        {"metering 7", kTagMeteringMode, word(&R::MeteringMode, &R::bHasMeteringMode, 7),
         L"Metering Mode = reserved"},
        {"metering 255", kTagMeteringMode, word(&R::MeteringMode, &R::bHasMeteringMode, 255),
         L"Metering Mode = other"},
        {"light 0", kTagLightSource, word(&R::LightSource, &R::bHasLightSource, 0),
         L"Light Source = unknown"},
        {"light 1", kTagLightSource, word(&R::LightSource, &R::bHasLightSource, 1),
         L"Light Source = Daylight"},
        {"light 2", kTagLightSource, word(&R::LightSource, &R::bHasLightSource, 2),
         L"Light Source = Fluorescent"},
        {"light 3", kTagLightSource, word(&R::LightSource, &R::bHasLightSource, 3),
         L"Light Source = Tunsten"},
        {"light 4", kTagLightSource, word(&R::LightSource, &R::bHasLightSource, 4),
         L"Light Source = reserved"},
        {"light 16", kTagLightSource, word(&R::LightSource, &R::bHasLightSource, 16),
         L"Light Source = reserved"},
        {"light 17", kTagLightSource, word(&R::LightSource, &R::bHasLightSource, 17),
         L"Light Source = Standard light A"},
        {"light 18", kTagLightSource, word(&R::LightSource, &R::bHasLightSource, 18),
         L"Light Source = Standard light B"},
        {"light 19", kTagLightSource, word(&R::LightSource, &R::bHasLightSource, 19),
         L"Light Source = standard light C"},
        {"light 20", kTagLightSource, word(&R::LightSource, &R::bHasLightSource, 20),
         L"Light Source = D55"},
        {"light 21", kTagLightSource, word(&R::LightSource, &R::bHasLightSource, 21),
         L"Light Source = D65"},
        {"light 22", kTagLightSource, word(&R::LightSource, &R::bHasLightSource, 22),
         L"Light Source = D75"},
        {"light 23", kTagLightSource, word(&R::LightSource, &R::bHasLightSource, 23),
         L"Light Source = reserved"},
        {"light 255", kTagLightSource, word(&R::LightSource, &R::bHasLightSource, 255),
         L"Light Source = other"},
        {"light 256", kTagLightSource, word(&R::LightSource, &R::bHasLightSource, 256),
         L"Light Source = reserved"},
        {"flash 0", kTagFlash, word(&R::Flash, &R::bHasFlash, 0), L"Flash = Flash did not fire"},
        {"flash 1", kTagFlash, word(&R::Flash, &R::bHasFlash, 1), L"Flash = Flash fired"},
        {"flash 5", kTagFlash, word(&R::Flash, &R::bHasFlash, 5),
         L"Flash = Strobe return light not detected"},
        {"flash 7", kTagFlash, word(&R::Flash, &R::bHasFlash, 7),
         L"Flash = Strobe return light detected"},
        {"flash 0x19 has no name", kTagFlash, word(&R::Flash, &R::bHasFlash, 0x19), L"Flash = "},
        {"color space 1", kTagColorSpace, word(&R::ColorSpace, &R::bHasColorSpace, 1),
         L"Color Space = sRGB"},
        {"color space 0xFFFF", kTagColorSpace, word(&R::ColorSpace, &R::bHasColorSpace, 0xFFFF),
         L"Color Space = Uncalibrated"},
        {"color space 2", kTagColorSpace, word(&R::ColorSpace, &R::bHasColorSpace, 2),
         L"Color Space = Reserved"},
        {"pixel x", kTagPixelXDimension,
         [](R& r) {
             r.PixelXDimension = 1600;
             r.bHasPixelXDimension = TRUE;
         },
         L"Pixel X Dimension = 1600"},
        {"pixel y above 2^31 prints signed", kTagPixelYDimension,
         [](R& r) {
             // All 32 bits set in an unsigned field must come out as -1, since the expected text
             // treats dimensions as signed numbers.
             r.PixelYDimension = 0xFFFFFFFF;
             r.bHasPixelYDimension = TRUE;
         },
         L"Pixel Y Dimension = -1"},
        {"related sound file", kTagRelatedSoundFile,
         [](R& r) {
             SetText(r.RelatedSoundFile, L"DSC00001.WAV");
             r.bHasRelatedSoundFile = TRUE;
         },
         L"Related Sound File = DSC00001.WAV"},
        {"subject location", kTagSubjectLocation,
         [](R& r) {
             // Two different numbers, so that swapped coordinates would be noticed.
             r.SubjectLocationX = 800;
             r.SubjectLocationY = 600;
             r.bHasSubjectLocation = TRUE;
         },
         L"Subject Location = x=800, y=600"},
        {"file source 3", kTagFileSource,
         [](R& r) {
             r.FileSource = 3;
             r.bHasFileSource = TRUE;
         },
         L"File Source = DSC"},
        {"file source 0", kTagFileSource,
         [](R& r) {
             // Zero with the flag set is a value of its own and gives a line; it must not be taken
             // for a missing tag.
             r.FileSource = 0;
             r.bHasFileSource = TRUE;
         },
         L"File Source = Not DSC"},
        {"comment: ASCII, two letters and six zero bytes", kTagUserComment,
         comment(L"ASCII", &kComment2Letters), L"User Comment = ASCII: ab      "},
        {"comment without code or text", kTagUserComment, comment(L"", nullptr),
         L"User Comment = : "},
        {"comment is cut to 255 characters", kTagUserComment, comment(L"ASCII", &kLongComment),
         L"User Comment = ASCII: " + std::wstring(255 - 7, L'c')},
        {"absent tag", kTagFlash, [](R&) {}, L"(absent)"},
        {"tag outside the report", 0x8822,
         [](R& r) { r.bHasExifVersion = TRUE; }, L"(absent)"},
        {"tag 0", 0, [](R&) {}, L"(absent)"},
    };
    for (const LineCase& c : cases) {
        // Adds the row's name to any failure message, also to those raised inside Line.
        SCOPED_TRACE(c.name);
        // A new record for each row keeps one row's fields out of the next. The rows rely on its
        // defaults: "absent tag" sets nothing and expects every presence flag to start as FALSE.
        ExifInfoRecord record;
        c.set(record);
        EXPECT_EQ(c.line, Line(record, c.tag));
    }
}

// The free function and the CExif method must both refuse a null record and leave the output
// strings alone. Both calls share the two strings, so one pair of checks at the end covers them.
TEST(ExifReportTest, NullRecordGivesNoLine) {
    std::wstring label = L"keep";
    std::wstring value = L"keep";
    EXPECT_FALSE(FormatExifTag(nullptr, exif::kTagExifVersion, label, value, ExifDefaultLabels()));
    EXPECT_FALSE(CExif().FormatTag(nullptr, exif::kTagExifVersion, label, value, L"Z:\\tmp"));
    EXPECT_EQ(L"keep", label);
    EXPECT_EQ(L"keep", value);
}

TEST(ExifReportTest, VersionAloneGivesOneLineEndingInCrLf) {
    ExifInfoRecord record;
    SetText(record.ExifVersion, L"0220");
    record.bHasExifVersion = TRUE;
    EXPECT_EQ(L"Exif Version = 2.20\r\n", ExifReportText(record, ExifDefaultLabels()));
    // A record without any tag gives an empty text, not a lone line break.
    EXPECT_EQ(L"", ExifReportText(ExifInfoRecord{}, ExifDefaultLabels()));
}

// Runs a picture through the reader and the formatter and narrows the result so it can be compared
// with the bytes of a golden file. A picture the reader refuses gives an empty string, which
// matches an empty golden file.
std::string Utf8Report(const std::filesystem::path& picture) {
    // The bytes, the source over them and the reader are declared in this order so that each is
    // destroyed before the one it was built on.
    const Bytes bytes = ReadBytes(picture);
    MemoryByteSource source(bytes.data(), bytes.size());
    CExif reader(source);
    ExifInfoRecord record;
    // The picture's data comes from the memory source, so the path is a fixed name that has
    // nothing to do with the sample's own.
    if (!reader.ReadExifInfo(L"Z:\\sample", &record)) {
        return {};
    }
    return win32::Narrow(ExifReportText(record, ExifDefaultLabels()));
}

// Every sample picture in the data folder has its report beside it (empty: not Exif data);
// the bad-* samples are inputs that once crashed or misled the reader.
TEST(ExifReportTest, SampleReportsMatchTheirGoldenText) {
    const std::filesystem::path folder = std::filesystem::path(QDPROP_TEST_DATA) / "exif";
    // Counted because a loop over an empty folder would check nothing and still pass; the minimum
    // after the loop turns that into a failure.
    int samples = 0;
    for (const auto& item : std::filesystem::directory_iterator(folder)) {
        const std::filesystem::path& path = item.path();
        // Golden files are partners of a picture and not pictures themselves, and names starting
        // with a dot are no samples.
        if (path.extension() == ".expected" || path.filename().string().starts_with(".")) {
            continue;
        }
        SCOPED_TRACE(path.filename().string());
        std::filesystem::path expected = path;
        // Appends to the full name, so "camera-intel.jpg" is paired with
        // "camera-intel.jpg.expected". Replacing the extension instead would let two pictures of
        // the same stem share one report.
        expected += ".expected";
        // Stops the whole test at the first sample without a report; the trace above names it. A
        // new sample therefore has to be added together with its golden file, even if that is
        // empty.
        ASSERT_TRUE(std::filesystem::exists(expected));
        // Compared byte for byte, so a golden file must keep the CR LF that ends each report line.
        // An editor or checkout that rewrites line ends makes the sample fail.
        const Bytes golden = ReadBytes(expected);
        EXPECT_EQ(std::string(golden.begin(), golden.end()), Utf8Report(path));
        ++samples;
    }
    EXPECT_GE(samples, 2);
}

// The camera samples are the fixture builder's camera picture without its thumbnail; they must
// stay so, for the benchmark and the fuzzer's seeds are made from the same builder.
TEST(ExifReportTest, CameraSamplesAreTheCameraFixture) {
    const std::filesystem::path folder = std::filesystem::path(QDPROP_TEST_DATA) / "exif";
    ExifFixture intel = CameraFixture(ByteOrder::Intel);
    ExifFixture motorola = CameraFixture(ByteOrder::Motorola);
    // The thumbnails have to go before Jpeg() and Tiff() are called, since those calls build the
    // bytes that are compared.
    intel.thumbnail.clear();
    motorola.thumbnail.clear();
    // Between them the two samples cover both byte orders and both containers: Intel in a JPEG,
    // Motorola in a TIFF. A change to CameraFixture means writing these files anew and checking
    // their golden reports.
    EXPECT_EQ(intel.Jpeg(), ReadBytes(folder / "camera-intel.jpg"));
    EXPECT_EQ(motorola.Tiff(), ReadBytes(folder / "camera-motorola.tif"));
}

// Needs the real profile functions (GetPrivateProfileStringW with the Windows rules).
TEST(ExifReportTest, LabelFileBesideThePictureReplacesLabelsAndNames) {
    ScratchDir pictures;
    const std::wstring picture = pictures.Write("DSC00001.JPG", CameraFixture().Jpeg());
    // One key replaces a label and the other the name of a value, each in its own section.
    // Everything else is left out so that the fallback to the built-in texts can be seen as well.
    const std::string labels =
        "[ExifInfo]\r\nstrFlash = Blitz\r\n[LightSource]\r\nstrUnknown = unbekannt\r\n";
    WriteBytes(pictures.Path() / "ExifInfo.ini", Bytes(labels.begin(), labels.end()));

    CExif reader;
    ExifInfoRecord record;
    // An ASSERT, because every line below is formatted from this record.
    ASSERT_TRUE(reader.ReadExifInfo(picture.c_str(), &record));
    // Formats a tag of the one record for a given folder. The record stays the same in all the
    // calls, so any difference between the lines comes from the folder.
    const auto line = [&](const std::wstring& folder, WORD tag) {
        std::wstring label;
        std::wstring value;
        EXPECT_TRUE(reader.FormatTag(&record, tag, label, value, folder.c_str()));
        return label + L" = " + value;
    };
    const std::wstring here = DrivePath(pictures.Path());
    // The label file names the label alone, so the value "Flash fired" stays as built in; the
    // light source line below is the reverse case.
    EXPECT_EQ(L"Blitz = Flash fired", line(here, exif::kTagFlash));
    EXPECT_EQ(L"Light Source = unbekannt", line(here, exif::kTagLightSource));
    // Nothing in the label file concerns this tag, so both halves of the line are the built-in
    // ones.
    EXPECT_EQ(L"Metering Mode = pattern", line(here, exif::kTagMeteringMode));

    // A label file in the folder above is not the picture's.
    const std::wstring other = DrivePath(pictures.Path() / "sub");
    std::filesystem::create_directory(pictures.Path() / "sub");
    // The same reader has just used the labels of the folder above, so these two lines also show
    // that it does not carry them over to another folder.
    EXPECT_EQ(L"Flash = Flash fired", line(other, exif::kTagFlash));
    EXPECT_EQ(L"Light Source = unknown", line(other, exif::kTagLightSource));
}

}  // namespace
