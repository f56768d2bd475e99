// The reader over fixture files: which files carry Exif data, where the TIFF structure lies, how
// each decoded tag is read in both byte orders, and what a file cut short leaves.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "qdprop/exif/Exif.h"
#include "qdprop/exif/ExifTags.h"
#include "qdprop/exif/FileByteSource.h"
#include "qdprop/exif/MemoryByteSource.h"
#include "support/ExifFixture.h"

namespace {

using namespace exiftest;

// A minimal Exif IFD: ExifVersion 0220 and whatever a case adds.
ExifFixture Minimal(ByteOrder order = ByteOrder::Intel, std::vector<Entry> more = {}) {
    ExifFixture f;
    // A tag that neither the version check nor the decoding cases look at, so IFD0 holds an
    // ordinary entry besides whatever the fixture adds.
    f.order = order;
    f.ifd0 = {Entry::Short(0x0112, 1)};
    f.exif = {Entry::Undefined(exif::kTagExifVersion, "0220")};
    // The case's entries follow ExifVersion in the order given. The cases with two entries of one
    // tag depend on that order, since they tell the earlier entry from the later one.
    f.exif.insert(f.exif.end(), more.begin(), more.end());
    return f;
}

// Builds a JPEG segment of zero payload. The length field is big-endian and counts its own two
// bytes but not the marker: a payload of 10 gives the length 12, stored as 00 0C, and a segment of
// 14 bytes in total.
Bytes Segment(uint8_t marker, size_t payload) {
    Bytes s = {0xFF, marker, static_cast<uint8_t>((payload + 2) >> 8),
               static_cast<uint8_t>(payload + 2)};
    s.resize(s.size() + payload, 0);
    return s;
}

// What the reader makes of bytes, read from a file and from memory; both must agree.
struct Reading {
    BOOL bIsExif = FALSE;
    BOOL bRead = FALSE;
    // The -1 here and in exifIfdPos means that nothing was found. No position in a file can be
    // mistaken for it.
    int64_t tiffBase = -1;
    LONG exifIfdPos = -1;
    ExifInfoRecord record;
    std::unique_ptr<CExif> reader;  // owns the record's comment bytes
};

// Takes the two positions between the check and the read, so they are the ones IsExifFile left.
// The read then goes over the same path with the same reader, as a second pass must not be
// disturbed by the first.
Reading ReadThrough(CExif& reader, const std::wstring& path) {
    Reading r;
    r.bIsExif = reader.IsExifFile(path.c_str());
    r.tiffBase = reader.TiffBase();
    r.exifIfdPos = reader.ExifIfdPos();
    r.bRead = reader.ReadExifInfo(path.c_str(), &r.record);
    return r;
}

// Reads bytes as a file and from memory, expects both to agree, and returns the file's reading.
Reading Read(const Bytes& bytes) {
    // The folder lasts until this function returns, and both reads are finished by then. What the
    // caller uses afterwards is the record and the reader that owns its comment bytes.
    ScratchDir dir;
    auto fromFile = std::make_unique<CExif>();
    Reading file = ReadThrough(*fromFile, dir.Write("picture.jpg", bytes));
    // Moving the pointer leaves the CExif object where it is on the heap, so a UserCommentText in
    // the record stays valid for as long as the Reading lives.
    file.reader = std::move(fromFile);

    MemoryByteSource source(bytes.data(), bytes.size());
    CExif fromMemory(source);
    // No file has this path. The bytes come from the source handed to the reader, which is what
    // makes this reading independent of the disk.
    const Reading memory = ReadThrough(fromMemory, L"Z:\\memory.jpg");
    EXPECT_FALSE(source.IsOpen()) << "every open is closed";

    EXPECT_EQ(file.bIsExif, memory.bIsExif);
    EXPECT_EQ(file.bRead, memory.bRead);
    EXPECT_EQ(file.exifIfdPos, memory.exifIfdPos);
    // One side is made a std::wstring so that the characters are compared and not the addresses of
    // two arrays.
    EXPECT_EQ(std::wstring(file.record.ExifVersion), memory.record.ExifVersion);
    EXPECT_EQ(file.record.bHasUserComment, memory.record.bHasUserComment);
    EXPECT_EQ(file.record.UserCommentLength, memory.record.UserCommentLength);
    return file;
}

// Four bytes are reversed and two are exchanged, in place. The spare third byte in the case of two
// shows that nothing past the given size is touched, and a size of 3 leaves the bytes as they are.
TEST(ExifReaderTest, SwapBytes) {
    uint8_t four[] = {1, 2, 3, 4};
    CExif::SwapBytes(four, 4);
    EXPECT_EQ(0, std::memcmp(four, "\x04\x03\x02\x01", 4));
    uint8_t two[] = {1, 2, 3};
    CExif::SwapBytes(two, 2);
    EXPECT_EQ(0, std::memcmp(two, "\x02\x01\x03", 3));
    uint8_t three[] = {1, 2, 3};
    CExif::SwapBytes(three, 3);
    EXPECT_EQ(0, std::memcmp(three, "\x01\x02\x03", 3));
}

struct StructureCase {
    const char* name;
    // A function and not the bytes themselves, so each case builds its file when its turn comes,
    // under its own trace.
    std::function<Bytes()> bytes;
    BOOL bIsExif;
    // Compared for the Exif cases alone; the 0 in the others is a filler.
    int64_t tiffBase;  // when Exif
};

// The base is counted from the start of the file: SOI 2, APP1 marker 2, its length 2 and the
// identifier "Exif" with two zero bytes 6 make 12. An APP0 in front adds its length plus 2 for its
// marker, so 16 gives 30 and 0xFFFE gives 65548, which no longer fits 16 bits. A bare TIFF starts
// at 0.
TEST(ExifReaderTest, WhichFilesCarryExif) {
    const StructureCase cases[] = {
        {"jpeg, APP1 first, Intel", [] { return Minimal().Jpeg(); }, TRUE, 12},
        {"jpeg, APP1 first, Motorola", [] { return Minimal(ByteOrder::Motorola).Jpeg(); }, TRUE,
         12},
        {"jpeg, JFIF APP0 of length 16", [] { return Minimal().Jpeg(JpegOptions::App0(16)); }, TRUE,
         30},
        {"jpeg, APP0 of length 0xFFFE does not wrap the base",
         [] { return Minimal().Jpeg(JpegOptions::App0(0xFFFE)); }, TRUE, 0xFFFE + 2 + 12},
        {"jpeg, APP0 of length 0xFFFF does not wrap the base",
         [] { return Minimal().Jpeg(JpegOptions::App0(0xFFFF)); }, TRUE, 0xFFFF + 2 + 12},
        {"jpeg, APP2 before APP1",
         [] { return Minimal().Jpeg(JpegOptions::Before({Segment(0xE2, 10)})); }, FALSE, 0},
        {"jpeg, comment before APP1",
         [] { return Minimal().Jpeg(JpegOptions::Before({Segment(0xFE, 4)})); }, FALSE, 0},
        {"jpeg, quantisation table before APP1",
         [] { return Minimal().Jpeg(JpegOptions::Before({Segment(0xDB, 65)})); }, FALSE, 0},
        {"jpeg, second APP0 before APP1",
         [] {
             return Minimal().Jpeg([] {
                 // Combines the two kinds of options: one APP0 ahead of APP1 is accepted, as the
                 // cases above show, and the second one here is what makes the file not Exif.
                 JpegOptions o = JpegOptions::App0(16);
                 o.segmentsBeforeApp1 = {Segment(0xE0, 14)};
                 return o;
             }());
         },
         FALSE, 0},
        {"jpeg, identifier other than Exif",
         [] { return Minimal().Jpeg(JpegOptions::Identifier("Exig")); }, FALSE, 0},
        {"jpeg, byte order mark neither II nor MM",
         [] {
             Bytes b = Minimal().Jpeg();
             // With no APP0 the TIFF structure starts at 12, so these two bytes are its byte order
             // mark. It becomes "IM", half of each valid mark.
             b[12] = 'I';
             b[13] = 'M';
             return b;
         },
         FALSE, 0},
        {"tiff, Intel", [] { return Minimal().Tiff(); }, TRUE, 0},
        {"tiff, Motorola", [] { return Minimal(ByteOrder::Motorola).Tiff(); }, TRUE, 0},
        {"tiff, any magic number",
         [] {
             ExifFixture f = Minimal();
             // The expected result stays TRUE: the byte order mark decides, and the number after
             // it is not checked.
             f.magic = 0x1234;
             return f.Tiff();
         },
         TRUE, 0},
        {"tiff without Exif IFD pointer",
         [] {
             ExifFixture f = Minimal();
             f.exifPointer = false;
             return f.Tiff();
         },
         FALSE, 0},
        {"IFD0 count 0",
         [] {
             ExifFixture f = Minimal();
             f.ifd0Count = 0;
             return f.Jpeg();
         },
         FALSE, 0},
        {"IFD0 count 0x8000",
         [] {
             ExifFixture f = Minimal();
             // The first 16-bit count with its top bit set. At 12 bytes an entry it promises 32768
             // * 12 = 393216 bytes, far more than this small file holds.
             f.ifd0Count = 0x8000;
             return f.Jpeg();
         },
         FALSE, 0},
        {"Exif IFD count 0",
         [] {
             ExifFixture f = Minimal();
             f.exifCount = 0;
             return f.Tiff();
         },
         FALSE, 0},
        {"Exif IFD count 0xFFFF",
         [] {
             ExifFixture f = Minimal(ByteOrder::Motorola);
             // The largest count there is. Motorola order is used here, but 0xFFFF has the same
             // bytes in either order, so the result cannot hang on the swap.
             f.exifCount = 0xFFFF;
             return f.Tiff();
         },
         FALSE, 0},
        {"Exif IFD with every reported tag but ExifVersion",
         [] {
             ExifFixture f = CameraFixture();
             // Everything else in the Exif IFD stays, so the missing ExifVersion alone turns the
             // answer to FALSE.
             std::erase_if(f.exif, [](const Entry& e) { return e.tag == exif::kTagExifVersion; });
             return f.Jpeg();
         },
         FALSE, 0},
        {"ExifVersion as the last of many entries",
         [] {
             ExifFixture f = CameraFixture(ByteOrder::Motorola);
             // Moves the first five entries behind the others, which puts the entry at index 4
             // last. The case matches its name as long as CameraFixture keeps ExifVersion fifth; a
             // change to the fixture's order has to be followed here.
             std::rotate(f.exif.begin(), f.exif.begin() + 5, f.exif.end());
             return f.Jpeg();
         },
         TRUE, 12},
        {"empty file", [] { return Bytes{}; }, FALSE, 0},
        {"byte order mark alone",
         [] {
             return Bytes{'I', 'I'};
         },
         FALSE, 0},
        {"SOI alone",
         [] {
             return Bytes{0xFF, 0xD8};
         },
         FALSE, 0},
        {"neither byte order mark nor SOI", [] { return Bytes{'G', 'I', 'F', '8', '9', 'a'}; },
         FALSE, 0},
        {"IFD0 cut in its entries",
         [] {
             Bytes b = Minimal().Tiff();
             // Header 8, entry count 2, one whole entry 12 and 5 bytes of the next make 27 bytes.
             // The cut falls inside an entry, after a count that promised more.
             b.resize(8 + 2 + 12 + 5);
             return b;
         },
         FALSE, 0},
        {"IFD0 offset beyond the end", [] { return Bytes{'I', 'I', 42, 0, 0xF0, 0, 0, 0}; }, FALSE,
         0},
        {"Exif IFD pointer beyond a signed 32-bit position",
         [] {
             ExifFixture f = Minimal();
             // Read as a signed 32-bit number this pointer is -16, and with the JPEG base of 12
             // added it is -4. It must be refused and not wrap to a position near the start of the
             // file.
             f.ifd0.push_back(Entry::Long(exif::kTagExifIfdPointer, 0xFFFFFFF0));
             // Keeps the fixture from writing its own pointer beside the one pushed above, so the
             // bad pointer is the one the reader meets.
             f.exifPointer = false;
             return f.Jpeg();
         },
         FALSE, 0},
    };
    for (const StructureCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Reading r = Read(c.bytes());
        EXPECT_EQ(c.bIsExif, r.bIsExif);
        // The check and the read must come to the same answer, so one expected value serves both.
        EXPECT_EQ(c.bIsExif, r.bRead);
        if (c.bIsExif) {
            EXPECT_EQ(c.tiffBase, r.tiffBase);
            EXPECT_STREQ(L"0220", r.record.ExifVersion);
        } else {
            // The record started out empty, and a read that fails must not have put a version into
            // it.
            EXPECT_FALSE(r.record.bHasExifVersion);
        }
    }
}

// ExifIfdPos is a position in the file, while the layout gives the IFD's offset from the start of
// the TIFF structure. The APP0 of length 16 moves that start to 30, so a position that left out
// the base would be wrong by 30.
TEST(ExifReaderTest, ExifIfdPositionCountsFromTheTiffBase) {
    TiffLayout layout;
    const JpegOptions jfif = JpegOptions::App0(16);
    const Bytes bytes = Minimal(ByteOrder::Motorola).Jpeg(jfif, &layout);
    const Reading r = Read(bytes);
    ASSERT_TRUE(r.bIsExif);
    EXPECT_EQ(static_cast<LONG>(ExifFixture::TiffBase(jfif) + layout.exifIfd), r.exifIfdPos);
}

TEST(ExifReaderTest, MissingFileIsNotExif) {
    ScratchDir dir;
    CExif reader;
    ExifInfoRecord record;
    // The folder exists and the file is never written, so the failure comes from the file and not
    // from the path to it.
    const std::wstring path = DrivePath(dir.Path() / "absent.jpg");
    EXPECT_FALSE(reader.IsExifFile(path.c_str()));
    EXPECT_FALSE(reader.ReadExifInfo(path.c_str(), &record));
    // A null path is answered with FALSE like a missing file, and afterwards the position is still
    // -1.
    EXPECT_FALSE(reader.ReadExifInfo(nullptr, &record));
    EXPECT_EQ(-1, reader.ExifIfdPos());
}

TEST(ExifReaderTest, FailedReadLeavesTheRecordAsItWas) {
    ScratchDir dir;
    CExif reader;
    ExifInfoRecord record;
    // Values no reader put there, to be found again below. The file is just SOI and EOI, a JPEG
    // without a segment, so the read fails before there is a tag to decode.
    record.bHasFlash = TRUE;
    record.Flash = 7;
    EXPECT_FALSE(
        reader.ReadExifInfo(dir.Write("plain.jpg", {0xFF, 0xD8, 0xFF, 0xD9}).c_str(), &record));
    EXPECT_TRUE(record.bHasFlash);
    EXPECT_EQ(7, record.Flash);
}

struct EntryCase {
    const char* name;
    std::vector<Entry> entries;
    // Gets the record of each variant in turn, so its expectations must hold in both byte orders.
    std::function<void(const ExifInfoRecord&)> check;
};

// Each case runs in both byte orders, as JPEG and as TIFF.
TEST(ExifReaderTest, DecodesEachTag) {
    const EntryCase cases[] = {
        {"MeteringMode, field bytes in the file's order",
         {Entry::Short(exif::kTagMeteringMode, 2)},
         [](const ExifInfoRecord& r) {
             EXPECT_TRUE(r.bHasMeteringMode);
             EXPECT_EQ(2, r.MeteringMode);
         }},
        {"LightSource, Flash, ColorSpace",
         {Entry::Short(exif::kTagLightSource, 17), Entry::Short(exif::kTagFlash, 0x19),
          Entry::Short(exif::kTagColorSpace, 0xFFFF)},
         [](const ExifInfoRecord& r) {
             EXPECT_EQ(17, r.LightSource);
             EXPECT_EQ(0x19, r.Flash);
             // Has to come back unsigned: a signed 16-bit field would hold -1 and fail here.
             EXPECT_EQ(0xFFFF, r.ColorSpace);
         }},
        {"PixelXDimension SHORT 1600, PixelYDimension LONG 1600",
         {Entry::Short(exif::kTagPixelXDimension, 1600),
          Entry::Long(exif::kTagPixelYDimension, 1600)},
         [](const ExifInfoRecord& r) {
             // Both types must arrive as the same number. In Motorola order the SHORT 1600 lies in
             // the field as 06 40 00 00, and read as a LONG that would be 104857600, so the
             // entry's type has to be looked at.
             EXPECT_TRUE(r.bHasPixelXDimension);
             EXPECT_EQ(1600u, r.PixelXDimension);
             EXPECT_TRUE(r.bHasPixelYDimension);
             EXPECT_EQ(1600u, r.PixelYDimension);
         }},
        {"PixelXDimension LONG above 16 bits",
         {Entry::Long(exif::kTagPixelXDimension, 70000)},
         [](const ExifInfoRecord& r) { EXPECT_EQ(70000u, r.PixelXDimension); }},
        {"rationals at their offsets, signed and unsigned",
         {Entry::Rational(exif::kTagExposureTime, 10, 600),
          Entry::Rational(exif::kTagFNumber, 28, 10),
          Entry::SRational(exif::kTagShutterSpeedValue, -59, 10),
          Entry::Rational(exif::kTagApertureValue, 0xFFFFFFFF, 0),
          Entry::SRational(exif::kTagBrightnessValue, -1, 3),
          Entry::SRational(exif::kTagExposureBiasValue, 0, 1),
          Entry::Rational(exif::kTagMaxApertureValue, 3, 1),
          Entry::Rational(exif::kTagSubjectDistance, 35, 10),
          Entry::Rational(exif::kTagFocalLength, 63, 10)},
         [](const ExifInfoRecord& r) {
             // A rational takes 8 bytes and the entry's value field has 4, so the field holds an
             // offset to it. The fraction is kept as stored: 10/600 is not reduced to 1/60.
             EXPECT_EQ(10u, r.ExposureTime.numerator);
             EXPECT_EQ(600u, r.ExposureTime.denominator);
             EXPECT_EQ(28u, r.FNumber.numerator);
             EXPECT_EQ(-59, r.ShutterSpeedValue.numerator);
             EXPECT_EQ(10, r.ShutterSpeedValue.denominator);
             EXPECT_EQ(0xFFFFFFFFu, r.ApertureValue.numerator);
             // A zero denominator is stored like any other; whoever uses the value has to look at
             // it before dividing.
             EXPECT_EQ(0u, r.ApertureValue.denominator);
             EXPECT_EQ(-1, r.BrightnessValue.numerator);
             // The value is 0/1, so the flag is what tells a bias of zero from a missing tag.
             EXPECT_TRUE(r.bHasExposureBiasValue);
             EXPECT_EQ(3u, r.MaxApertureValue.numerator);
             EXPECT_EQ(35u, r.SubjectDistance.numerator);
             EXPECT_EQ(63u, r.FocalLength.numerator);
         }},
        {"DateTimeOriginal of count 20 keeps its 19 characters",
         {Entry::Ascii(exif::kTagDateTimeOriginal, "2004:05:06 07:08:09")},
         [](const ExifInfoRecord& r) { EXPECT_STREQ(L"2004:05:06 07:08:09", r.DateTimeOriginal); }},
        {"a longer DateTimeDigitized is cut to 19 characters",
         {Entry::Ascii(exif::kTagDateTimeDigitized, "2004:05:06 07:08:09.123456")},
         [](const ExifInfoRecord& r) {
             // The stored text has 26 characters; ".123456" is dropped and the 19 before it are
             // kept, with room left for the terminating zero.
             EXPECT_STREQ(L"2004:05:06 07:08:09", r.DateTimeDigitized);
         }},
        {"a text ends at its count without a zero byte",
         {Entry::Undefined(exif::kTagRelatedSoundFile, "DSC00001.WAVxyz").WithCount(12)},
         [](const ExifInfoRecord& r) { EXPECT_STREQ(L"DSC00001.WAV", r.RelatedSoundFile); }},
        {"RelatedSoundFile is cut to 14 characters",
         {Entry::Ascii(exif::kTagRelatedSoundFile, "ABCDEFGHIJKLMNOPQ")},
         [](const ExifInfoRecord& r) { EXPECT_STREQ(L"ABCDEFGHIJKLMN", r.RelatedSoundFile); }},
        {"text bytes above 127 keep their values",
         {Entry::Ascii(exif::kTagDateTimeOriginal, "\xE9\xFF:05")},
         [](const ExifInfoRecord& r) { EXPECT_STREQ(L"\u00E9\u00FF:05", r.DateTimeOriginal); }},
        {"UserComment of count 8: a code, length 0, no text",
         {Entry::Undefined(exif::kTagUserComment, std::string("ASCII\0\0\0", 8))},
         [](const ExifInfoRecord& r) {
             EXPECT_TRUE(r.bHasUserComment);
             EXPECT_STREQ(L"ASCII", r.UserCommentCode);
             // The first 8 bytes of the value are the code and the rest is text, so the length is
             // the count minus 8, here 0. The pointer is null then and must not be read through.
             EXPECT_EQ(0u, r.UserCommentLength);
             EXPECT_EQ(nullptr, r.UserCommentText);
         }},
        {"UserComment of count 7 is ignored",
         {Entry::Undefined(exif::kTagUserComment, std::string("ASCII\0\0", 7))},
         [](const ExifInfoRecord& r) { EXPECT_FALSE(r.bHasUserComment); }},
        {"UserComment text with zero bytes",
         {Entry::Undefined(exif::kTagUserComment, std::string("ASCII\0\0\0ab\0\0\0\0\0\0", 16))},
         [](const ExifInfoRecord& r) {
             ASSERT_TRUE(r.bHasUserComment);
             EXPECT_EQ(8u, r.UserCommentLength);
             ASSERT_NE(nullptr, r.UserCommentText);
             // Compared by length, since the text may contain zero bytes: 16 - 8 = 8 bytes, of
             // which a string comparison would see just "ab".
             EXPECT_EQ(0, std::memcmp(r.UserCommentText, "ab\0\0\0\0\0\0", 8));
         }},
        {"UserComment code of eight characters keeps seven",
         {Entry::Undefined(exif::kTagUserComment, "UNICODEXhi")},
         [](const ExifInfoRecord& r) { EXPECT_STREQ(L"UNICODE", r.UserCommentCode); }},
        {"FlashpixVersion, SubjectLocation, FileSource in the entry",
         {Entry::Undefined(exif::kTagFlashpixVersion, "0100"),
          Entry::Numbers(exif::kTagSubjectLocation, kTypeShort, {800, 600}),
          Entry::Undefined(exif::kTagFileSource, Bytes{3})},
         [](const ExifInfoRecord& r) {
             EXPECT_STREQ(L"0100", r.FlashpixVersion);
             // Two SHORTs fill the 4-byte field exactly, so they lie in the entry itself, X first.
             // Each must be swapped by itself; reversing the four bytes as one would exchange X
             // and Y.
             EXPECT_EQ(800, r.SubjectLocationX);
             EXPECT_EQ(600, r.SubjectLocationY);
             EXPECT_EQ(3, r.FileSource);
         }},
        {"a later entry of a tag overwrites an earlier one",
         {Entry::Short(exif::kTagFlash, 1), Entry::Short(exif::kTagFlash, 5)},
         [](const ExifInfoRecord& r) { EXPECT_EQ(5, r.Flash); }},
        {"unlisted tags leave everything absent",
         {Entry::Short(0x8822, 2), Entry::Undefined(0x927C, Bytes(40, 7))},
         [](const ExifInfoRecord& r) {
             // The version is present because Minimal always adds it. It shows that the record was
             // filled and that the flags below are absent for want of a known tag.
             EXPECT_TRUE(r.bHasExifVersion);
             EXPECT_FALSE(r.bHasFlash || r.bHasMeteringMode || r.bHasUserComment ||
                          r.bHasExposureTime || r.bHasFileSource);
         }},
    };
    for (const EntryCase& c : cases) {
        for (ByteOrder order : {ByteOrder::Intel, ByteOrder::Motorola}) {
            const ExifFixture f = Minimal(order, c.entries);
            for (const Bytes& bytes : {f.Jpeg(), f.Tiff()}) {
                // The first byte names the container in the trace: a JPEG starts with 0xFF, a TIFF
                // with 'I' or 'M'.
                SCOPED_TRACE(std::string(c.name) +
                             (order == ByteOrder::Intel ? ", Intel" : ", Motorola") +
                             (bytes[0] == 0xFF ? ", jpeg" : ", tiff"));
                // Held in a variable while the check runs, because the reading owns the comment
                // bytes that the record points to.
                const Reading r = Read(bytes);
                ASSERT_TRUE(r.bRead);
                c.check(r.record);
            }
        }
    }
}

TEST(ExifReaderTest, ShortValuesReadTheFieldsFirstBytes) {
    // The field bytes themselves, as a camera would write them in each order.
    const Reading motorola =
        Read(Minimal(ByteOrder::Motorola,
                     {Entry::Raw(exif::kTagMeteringMode, kTypeShort, 1, {0, 2, 0, 0})})
                 .Jpeg());
    // The SHORT sits in the first two bytes, 00 02. Swapping the whole field as four bytes would
    // give 00 00 02 00 and the value 0.
    EXPECT_EQ(2, motorola.record.MeteringMode);
    const Reading intel = Read(
        Minimal(ByteOrder::Intel, {Entry::Raw(exif::kTagMeteringMode, kTypeShort, 1, {2, 0, 0, 0})})
            .Jpeg());
    EXPECT_EQ(2, intel.record.MeteringMode);
}

struct R98Case {
    const char* name;
    const char* version;
    const char* index;
    BOOL bIsR98;
};

// The index must be exactly "R98" and the version must be a number of at least 0210. A version
// such as "abcd" still counts as Exif data, but does not turn the flag on.
TEST(ExifReaderTest, R98OnlyFromExif210) {
    const R98Case cases[] = {
        {"R98 with 0200", "0200", "R98", FALSE},
        {"R98 with 0210", "0210", "R98", TRUE},
        {"R98 with 0220", "0220", "R98", TRUE},
        {"THM with 0220", "0220", "THM", FALSE},
        {"R98 followed by more bytes", "0220", "R98X", FALSE},
        {"R98 with a version without digits", "abcd", "R98", FALSE},
    };
    for (const R98Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExifFixture f = Minimal();
        // Replaces the list Minimal made, so the case's version is the one ExifVersion entry in
        // the file.
        f.exif = {Entry::Undefined(exif::kTagExifVersion, c.version)};
        Entry index = Entry::Undefined(exif::kTagInteroperabilityIndex, c.index);
        // Undefined counts just the bytes given, while Ascii adds one for the terminating zero.
        // Changing the type afterwards gives a text entry of exactly these bytes: 3 for "R98" and
        // 4 for "R98X".
        index.type = kTypeAscii;
        f.interop = {Entry::Undefined(0x0002, "0100"), index};
        EXPECT_EQ(c.bIsR98, Read(f.Jpeg()).record.m_bIsR98);
    }
}

// Offsets that reach beyond the end, or values cut by the end: the tag stays absent, an earlier
// entry of the same tag keeps its value, and every other tag is read.
TEST(ExifReaderTest, ValuesBeyondTheEndStayAbsent) {
    struct Case {
        const char* name;
        std::vector<Entry> entries;
        std::function<void(const ExifInfoRecord&)> check;
    };
    // WithValueField replaces the offset and WithCount the count, while the rest of the entry
    // stays well formed. 0xFFFFFFFC would be -4 as a signed 32-bit position, so it must be refused
    // and not taken for a place before the start.
    const Case cases[] = {
        {"rational offset beyond the end",
         {Entry::Rational(exif::kTagExposureTime, 1, 60).WithValueField(0x100000)},
         [](const ExifInfoRecord& r) { EXPECT_FALSE(r.bHasExposureTime); }},
        {"rational offset beyond a signed 32-bit position",
         {Entry::Rational(exif::kTagFNumber, 1, 60).WithValueField(0xFFFFFFFC)},
         [](const ExifInfoRecord& r) { EXPECT_FALSE(r.bHasFNumber); }},
        {"text count larger than the file",
         {Entry::Ascii(exif::kTagDateTimeOriginal, "2004:05:06 07:08:09").WithCount(0x7FFFFFFF)},
         [](const ExifInfoRecord& r) { EXPECT_FALSE(r.bHasDateTimeOriginal); }},
        {"UserComment count larger than the file",
         {Entry::Undefined(exif::kTagUserComment, std::string("ASCII\0\0\0hello", 13))
              .WithCount(0xFFFFFFF0)},
         [](const ExifInfoRecord& r) {
             EXPECT_FALSE(r.bHasUserComment);
             EXPECT_EQ(nullptr, r.UserCommentText);
         }},
        {"an earlier entry keeps its value when a later one reaches beyond the end",
         {Entry::Rational(exif::kTagFocalLength, 63, 10),
          Entry::Rational(exif::kTagFocalLength, 1, 1).WithValueField(0x7FFFFFF0),
          Entry::Ascii(exif::kTagRelatedSoundFile, "A.WAV"),
          Entry::Ascii(exif::kTagRelatedSoundFile, "B.WAV").WithCount(1 << 30),
          Entry::Undefined(exif::kTagUserComment, std::string("ASCII\0\0\0one", 11)),
          Entry::Undefined(exif::kTagUserComment, std::string("ASCII\0\0\0two", 11))
              .WithCount(1 << 30)},
         [](const ExifInfoRecord& r) {
             // The second entry of each pair is the broken one. A reader that cleared the old
             // value before it knew the new one could be read would fail here, for the number, the
             // text and the comment alike.
             EXPECT_EQ(63u, r.FocalLength.numerator);
             EXPECT_STREQ(L"A.WAV", r.RelatedSoundFile);
             ASSERT_TRUE(r.bHasUserComment);
             ASSERT_EQ(3u, r.UserCommentLength);
             EXPECT_EQ(0, std::memcmp(r.UserCommentText, "one", 3));
         }},
        {"Interoperability IFD beyond the end",
         {Entry::Long(exif::kTagInteroperabilityIfdPointer, 0x7FFFFFF0)},
         [](const ExifInfoRecord& r) { EXPECT_FALSE(r.m_bIsR98); }},
    };
    for (const Case& c : cases) {
        for (ByteOrder order : {ByteOrder::Intel, ByteOrder::Motorola}) {
            SCOPED_TRACE(std::string(c.name) +
                         (order == ByteOrder::Intel ? ", Intel" : ", Motorola"));
            std::vector<Entry> entries = c.entries;
            // Placed behind the case's entries, so finding Flash set shows that decoding went on
            // past the one that could not be read.
            entries.push_back(Entry::Short(exif::kTagFlash, 1));
            const Reading r = Read(Minimal(order, entries).Tiff());
            ASSERT_TRUE(r.bRead);
            EXPECT_TRUE(r.record.bHasFlash);
            c.check(r.record);
        }
    }
}

TEST(ExifReaderTest, FileCutAtEveryLengthNeverReadsMissingBytes) {
    // Cut the camera picture at every length: whatever is present must equal the whole file's
    // value, for entries and values are all read or not at all.
    TiffLayout layout;
    const Bytes whole = CameraFixture(ByteOrder::Motorola).Tiff(&layout);
    // Lengths past this point add nothing to the Exif values, so the loop goes on for 400 bytes
    // more and then stops.
    const size_t end = layout.ifd1;  // past every Exif value but the thumbnail
    MemoryByteSource wholeSource(whole.data(), whole.size());
    CExif wholeReader(wholeSource);
    ExifInfoRecord full;
    ASSERT_TRUE(wholeReader.ReadExifInfo(L"Z:\\whole.tif", &full));
    size_t versions = 0;
    for (size_t length = 0; length < end + 400; ++length) {
        // The minimum keeps the end iterator inside the file; a length beyond it repeats the whole
        // file.
        const Bytes cut(whole.begin(), whole.begin() + std::min(length, whole.size()));
        MemoryByteSource source(cut.data(), cut.size());
        CExif reader(source);
        ExifInfoRecord r;
        if (!reader.ReadExifInfo(L"Z:\\cut.tif", &r)) {
            // Cut before ExifVersion can be read, the file does not count as Exif data and leaves
            // nothing to compare.
            continue;
        }
        SCOPED_TRACE(length);
        versions += r.bHasExifVersion;
        if (r.bHasExifVersion) {
            EXPECT_STREQ(full.ExifVersion, r.ExifVersion);
        }
        if (r.bHasExposureTime) {
            EXPECT_EQ(full.ExposureTime.denominator, r.ExposureTime.denominator);
        }
        if (r.bHasDateTimeOriginal) {
            EXPECT_STREQ(full.DateTimeOriginal, r.DateTimeOriginal);
        }
        if (r.bHasUserComment) {
            EXPECT_EQ(full.UserCommentLength, r.UserCommentLength);
        }
        if (r.bHasRelatedSoundFile) {
            EXPECT_STREQ(full.RelatedSoundFile, r.RelatedSoundFile);
        }
        // Checked in one direction, for a cut file may well lack the flag; it must not have one
        // that the whole file lacks.
        if (r.m_bIsR98) {
            EXPECT_TRUE(full.m_bIsR98);
        }
    }
    // Without this the test would also pass if every read failed and the loop compared nothing.
    EXPECT_GT(versions, 0u);
}

TEST(ExifReaderTest, FileSourceServesTheSameBytesAsMemory) {
    // Reads of every size at scattered positions, backwards too, across block boundaries and the
    // end of the file.
    ScratchDir dir;
    // Three full blocks and a partial one, so reads meet whole blocks, the boundaries between them
    // and a short last block.
    Bytes bytes(3 * FileByteSource::kBlockSize + 123);
    // The fixed seed gives the same sequence on every run, so a failure can be repeated.
    std::mt19937 random(7);
    for (uint8_t& b : bytes) {
        b = static_cast<uint8_t>(random());
    }
    const std::wstring path = dir.Write("blocks.bin", bytes);
    FileByteSource file;
    MemoryByteSource memory(bytes.data(), bytes.size());
    ASSERT_TRUE(file.Open(path.c_str()));
    ASSERT_TRUE(memory.Open(path.c_str()));
    // Runs from two bytes before the start to ten past the end, so invalid positions are asked for
    // as well.
    std::uniform_int_distribution<int64_t> position(-2, static_cast<int64_t>(bytes.size()) + 10);
    std::uniform_int_distribution<size_t> size(0, 2 * FileByteSource::kBlockSize);
    for (int i = 0; i < 2000; ++i) {
        const int64_t at = position(random);
        // Every third read may span up to two blocks' length; the others take 0 to 15 bytes, the
        // size of the small reads a tag needs.
        const size_t n = i % 3 == 0 ? size(random) : size(random) % 16;
        SCOPED_TRACE(testing::Message() << "read " << n << " at " << at);
        file.Seek(at);
        memory.Seek(at);
        ASSERT_EQ(memory.HasBytes(n), file.HasBytes(n));
        // Both buffers start with the same filler and are compared whole. After a short read this
        // also shows that the file source left the bytes past the end of its data as the memory
        // source did.
        Bytes fromFile(n, 0xEE);
        Bytes fromMemory(n, 0xEE);
        ASSERT_EQ(memory.Read(fromMemory.data(), n), file.Read(fromFile.data(), n));
        ASSERT_EQ(fromMemory, fromFile);
    }
    // One past the largest position allowed: the seek is accepted, and the read after it delivers
    // nothing.
    file.Seek(ByteSource::kMaxPosition + 1);
    uint8_t byte;
    EXPECT_EQ(0u, file.Read(&byte, 1));
    file.Close();
    // The position is valid again, so the 0 that follows comes from the source being closed.
    file.Seek(0);
    EXPECT_EQ(0u, file.Read(&byte, 1));
}

TEST(ExifReaderTest, CameraFileCostsAFewSystemCalls) {
    ScratchDir dir;
    const std::wstring path = dir.Write("DSC00001.JPG", CameraFixture().Jpeg());
    FileByteSource file;
    ASSERT_TRUE(file.Open(path.c_str()));
    CExif reader(file);
    ExifInfoRecord record;
    ASSERT_TRUE(reader.ReadExifInfo(path.c_str(), &record));
    // Counted for the last open, the read proper.
    EXPECT_LE(file.CallCount(), 3);
}

TEST(ExifReaderTest, TheSheetsCheckServesThePagesReadOfTheSameFile) {
    ScratchDir dir;
    Bytes bytes = CameraFixture().Jpeg();
    const std::wstring path = dir.Write("DSC00001.JPG", bytes);
    // The kept block is shared between sources and outlives them, so one left by an earlier test
    // could hide what this check costs.
    FileByteSource::ForgetRecentBlock();
    FileByteSource sheetFile;
    ASSERT_TRUE(CExif(sheetFile).IsExifFile(path.c_str()));

    // A second source, as the page has its own. The low count below is possible because the block
    // is kept for the class and not in the object that read it.
    FileByteSource pageFile;
    CExif page(pageFile);
    ExifInfoRecord record;
    ASSERT_TRUE(page.ReadExifInfo(path.c_str(), &record));
    EXPECT_TRUE(record.bHasExifVersion);
    EXPECT_EQ(1, pageFile.CallCount());  // one stat: the file is still the one checked

    // The same size, other bytes: no longer Exif data, and the kept block must not say it is.
    ASSERT_TRUE(CExif(sheetFile).IsExifFile(path.c_str()));
    // Base 12 minus 6 is 6, the first byte of the identifier. One byte changes and the length does
    // not, so the size alone cannot reveal the new content.
    bytes[ExifFixture::TiffBase({}) - 6] = 'X';  // "Exif" becomes "Xxif"
    dir.Write("DSC00001.JPG", bytes);
    EXPECT_FALSE(CExif().ReadExifInfo(path.c_str(), &record));
}

struct SoundCase {
    const char* name;
    // A name ending in '/' is made as a folder, the others as files.
    std::vector<std::string> files;  // made in the folder
    std::string picture;             // the path asked about, relative to the folder
    BOOL bExists;
};

// The name asked for is the picture's path up to its last dot with ".wav" added: "a.b.c" gives
// "a.b.wav". Without a dot nothing is left of the path, so "photo" asks for ".wav" and the
// photo.wav beside it does not count.
TEST(ExifReaderTest, IsSoundFileExist) {
    const SoundCase cases[] = {
        {"sibling wav", {"DSC00001.wav"}, "DSC00001.JPG", TRUE},
        // Depends on the drive namespace matching the last component without regard to case.
        {"sibling WAV in other letter case", {"DSC00001.WAV"}, "DSC00001.JPG", TRUE},
        {"no sibling", {"DSC00002.wav"}, "DSC00001.JPG", FALSE},
        {"a folder of the name is no sound file", {"DSC00001.wav/"}, "DSC00001.JPG", FALSE},
        {"cut at the last dot", {"a.b.wav"}, "a.b.c", TRUE},
        {"a name without a dot asks for .wav in no folder", {"photo.wav"}, "photo", FALSE},
    };
    for (const SoundCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        for (const std::string& name : c.files) {
            if (name.ends_with('/')) {
                std::filesystem::create_directory(dir.Path() / name.substr(0, name.size() - 1));
            } else {
                // Four bytes are no complete sound file; existence is what is asked, not whether
                // the file can be played.
                WriteBytes(dir.Path() / name, Bytes{'R', 'I', 'F', 'F'});
            }
        }
        // The picture itself is never created, as the answer depends on its path alone.
        const std::wstring path = DrivePath(dir.Path() / c.picture);
        EXPECT_EQ(c.bExists, CExif().IsSoundFileExist(path.c_str()));
    }
    EXPECT_FALSE(CExif().IsSoundFileExist(nullptr));
}

}  // namespace
