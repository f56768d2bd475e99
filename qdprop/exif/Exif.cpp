/*
 * Finds the Exif data of a JPEG or a bare TIFF-structured file, decodes it into an ExifInfoRecord
 * and turns single tags into text. CheckOpenFile recognizes the container and the byte order, then
 * FindExifIfd stores the position of the Exif IFD in m_nExifIfdPos. ReadExifInfo runs that check
 * first and then has ReadExifEntry decode the IFD entry by entry, because offsets and numbers can
 * only be understood with the byte order and TIFF base the check has set. The text of a user
 * comment stays in a buffer of the CExif object, to which the record merely points.
 */
#include "qdprop/exif/Exif.h"

#include <sys/stat.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>
#include <optional>
#include <type_traits>

#include "platform/win32/DriveNamespace.h"
#include "qdprop/exif/ExifReport.h"
#include "qdprop/exif/ExifTags.h"

using namespace exif;

namespace {

// Values in Intel order are used as read.
static_assert(std::endian::native == std::endian::little);

// Tag 2 bytes, type 2, count 4, value field 4.
constexpr int kEntrySize = 12;

// A short read counts as a failure, so callers never decode a partly filled buffer.
bool ReadBytes(ByteSource& file, void* buffer, size_t size) {
    return file.Read(buffer, size) == size;
}

bool ReadWord(ByteSource& file, BOOL bIntelOrder, WORD& value) {
    BYTE bytes[2];
    if (!ReadBytes(file, bytes, sizeof bytes)) {
        return false;
    }
    // Big-endian bytes 01 02 become 02 01, which this little-endian machine loads as 0x0102.
    if (!bIntelOrder) {
        CExif::SwapBytes(bytes, 2);
    }
    std::memcpy(&value, bytes, sizeof value);
    return true;
}

bool ReadDword(ByteSource& file, BOOL bIntelOrder, DWORD& value) {
    BYTE bytes[4];
    if (!ReadBytes(file, bytes, sizeof bytes)) {
        return false;
    }
    if (!bIntelOrder) {
        CExif::SwapBytes(bytes, 4);
    }
    std::memcpy(&value, bytes, sizeof value);
    return true;
}

// JPEG markers and segment lengths are always big-endian.
bool ReadMarker(ByteSource& file, WORD& value) {
    return ReadWord(file, FALSE, value);
}

// Leaves the order flag untouched when the mark is neither II nor MM.
bool IsByteOrderMark(const BYTE mark[2], BOOL& bIntelOrder) {
    if (mark[0] == 'I' && mark[1] == 'I') {
        bIntelOrder = TRUE;
        return true;
    }
    if (mark[0] == 'M' && mark[1] == 'M') {
        bIntelOrder = FALSE;
        return true;
    }
    return false;
}

// A 2-byte value sits in the first two bytes of the 4-byte field in either byte order, so the
// other two are ignored here.
WORD FieldWord(const BYTE* field, BOOL bIntelOrder) {
    BYTE bytes[2] = {field[0], field[1]};
    if (!bIntelOrder) {
        CExif::SwapBytes(bytes, 2);
    }
    WORD value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

DWORD FieldDword(const BYTE* field, BOOL bIntelOrder) {
    BYTE bytes[4] = {field[0], field[1], field[2], field[3]};
    if (!bIntelOrder) {
        CExif::SwapBytes(bytes, 4);
    }
    DWORD value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

// One character per byte, up to the first zero byte, size bytes or room - 1 characters.
template <size_t N>
void CopyText(WCHAR (&text)[N], const BYTE* bytes, size_t size) {
    // The limit of N - 1 leaves room for the terminator: the four bytes "0210", which have no zero
    // of their own, just fill a WCHAR[5].
    size_t length = 0;
    while (length < size && length < N - 1 && bytes[length] != 0) {
        text[length] = static_cast<WCHAR>(bytes[length]);
        ++length;
    }
    text[length] = L'\0';
}

// The decimal number formed by the leading digits ("0210" gives 210; none gives 0).
int LeadingNumber(const WCHAR* text) {
    int number = 0;
    for (; *text >= L'0' && *text <= L'9'; ++text) {
        number = number * 10 + (*text - L'0');
    }
    return number;
}

// Reads one IFD entry of the Exif IFD after its tag, type and count: the value field and, for
// values kept elsewhere, the bytes at the offset it holds.
class EntryReader {
  public:
    EntryReader(ByteSource& file, BOOL bIntelOrder, int64_t nTiffBase, DWORD count)
        : m_file(file), m_bIntelOrder(bIntelOrder), m_nTiffBase(nTiffBase), m_nCount(count) {}

    // Every decoder below starts by consuming these four bytes, so an entry gets one decoder call;
    // a second would read into the next entry.
    bool Field(BYTE field[4]) { return ReadBytes(m_file, field, 4); }

    bool FieldShort(WORD& value) {
        BYTE field[4];
        if (!Field(field)) {
            return false;
        }
        value = FieldWord(field, m_bIntelOrder);
        return true;
    }

    // Moves to the value the field points to.
    bool SeekOffset() {
        BYTE field[4];
        if (!Field(field)) {
            return false;
        }
        // Offsets count from the TIFF header, not from the start of the file. The sum is made in
        // 64 bits, so a large offset cannot wrap to a small position.
        m_file.Seek(m_nTiffBase + FieldDword(field, m_bIntelOrder));
        return true;
    }

    template <typename Rational>
    bool RationalAt(Rational& value) {
        DWORD numerator;
        DWORD denominator;
        if (!SeekOffset() || !ReadDword(m_file, m_bIntelOrder, numerator) ||
            !ReadDword(m_file, m_bIntelOrder, denominator)) {
            return false;
        }
        // The member's own type decides the sign: stored in a signed 32-bit member, 0xFFFFFFFF
        // becomes -1.
        value.numerator = static_cast<decltype(value.numerator)>(numerator);
        value.denominator = static_cast<decltype(value.denominator)>(denominator);
        return true;
    }

    // count bytes at the offset, all of which must be in the file.
    template <size_t N>
    bool TextAt(WCHAR (&text)[N]) {
        // The whole declared count must be present, even though only N - 1 bytes are kept: an
        // overlong text is cut, but one that runs past the end of the file is refused.
        if (!SeekOffset() || !m_file.HasBytes(m_nCount)) {
            return false;
        }
        BYTE bytes[N - 1];
        const size_t size = std::min<size_t>(m_nCount, N - 1);
        if (!ReadBytes(m_file, bytes, size)) {
            return false;
        }
        CopyText(text, bytes, size);
        return true;
    }

    // The four bytes of the value field, as text (at most count of them).
    template <size_t N>
    bool TextInField(WCHAR (&text)[N]) {
        BYTE field[4];
        if (!Field(field)) {
            return false;
        }
        // A count above 4 is limited to the field, and a count of 0 gives an empty text that still
        // counts as read.
        CopyText(text, field, std::min<size_t>(m_nCount, 4));
        return true;
    }

  private:
    ByteSource& m_file;
    BOOL m_bIntelOrder;
    int64_t m_nTiffBase;
    DWORD m_nCount;
};

}  // namespace

CExif::CExif() : m_pSource(&m_fileSource) {}

// Keeps only a pointer, so the caller's source must outlive this object.
CExif::CExif(ByteSource& source) : m_pSource(&source) {}

CExif::~CExif() = default;

// Reverses 2 or 4 bytes in place; a buffer of any other size is left as it is.
void CExif::SwapBytes(void* buffer, int size) {
    auto* bytes = static_cast<BYTE*>(buffer);
    if (size == 4) {
        std::swap(bytes[0], bytes[3]);
        std::swap(bytes[1], bytes[2]);
    } else if (size == 2) {
        std::swap(bytes[0], bytes[1]);
    }
}

BOOL CExif::IsExifFile(LPCWSTR path) {
    // Drops the position found in an earlier file, so that a failed open cannot leave it behind.
    m_nExifIfdPos = -1;
    ByteSource& file = *m_pSource;
    if (!file.Open(path)) {
        return FALSE;
    }
    const BOOL bResult = CheckOpenFile(file);
    file.Close();
    return bResult;
}

// Expects the source just opened, at position 0, and leaves it open: closing is up to the caller
// on success and failure alike.
BOOL CExif::CheckOpenFile(ByteSource& file) {
    BYTE mark[2];
    if (!ReadBytes(file, mark, sizeof mark)) {
        return FALSE;
    }
    WORD magic;  // 42 in a well-formed file; not tested
    DWORD ifd0Offset;
    if (IsByteOrderMark(mark, m_bIntelOrder)) {
        if (!ReadWord(file, m_bIntelOrder, magic) || !ReadDword(file, m_bIntelOrder, ifd0Offset)) {
            return FALSE;
        }
        // A file that starts with the byte order mark is its own TIFF header, so offsets are file
        // positions and the base is 0.
        file.Seek(ifd0Offset);
        const BOOL bFound = FindExifIfd(file, m_bIntelOrder, 0);
        m_bInJpeg = FALSE;
        return bFound;
    }

    // The two bytes tested as a byte order mark are read again, this time as a JPEG marker.
    file.Seek(0);
    WORD marker;
    if (!ReadMarker(file, marker) || marker != kMarkerSoi || !ReadMarker(file, marker)) {
        return FALSE;
    }
    m_nApp1Shift = 0;
    if (marker == kMarkerApp0) {
        WORD app0Length;  // counts itself, not the marker
        if (!ReadMarker(file, app0Length)) {
            return FALSE;
        }
        // The length leaves out the 2-byte marker. With an APP0 length of 16 the shift is 18, and
        // the next marker is at 20: start marker 2, APP0 marker 2, then the 16 bytes.
        m_nApp1Shift = DWORD{app0Length} + 2;
        file.Seek(int64_t{app0Length} + 4);
        if (!ReadMarker(file, marker)) {
            return FALSE;
        }
    }
    WORD app1Length;  // not needed: the walk follows offsets
    BYTE identifier[4];
    BYTE padding[2];
    if (marker != kMarkerApp1 || !ReadMarker(file, app1Length) ||
        !ReadBytes(file, identifier, sizeof identifier) ||
        std::memcmp(identifier, "Exif", 4) != 0 || !ReadBytes(file, padding, sizeof padding) ||
        !ReadBytes(file, mark, sizeof mark) || !IsByteOrderMark(mark, m_bIntelOrder) ||
        !ReadWord(file, m_bIntelOrder, magic) || !ReadDword(file, m_bIntelOrder, ifd0Offset)) {
        return FALSE;
    }
    // The 12 bytes are the start marker, the APP1 marker and the APP1 length (2 each), "Exif" (4)
    // and the padding (2). With a shift of 18 the TIFF header is at 30; without APP0 it is at 12.
    const int64_t nTiffBase = int64_t{m_nApp1Shift} + 12;
    file.Seek(nTiffBase + ifd0Offset);
    const BOOL bFound = FindExifIfd(file, m_bIntelOrder, static_cast<LONG>(nTiffBase));
    m_bInJpeg = TRUE;
    return bFound;
}

BOOL CExif::FindExifIfd(ByteSource& file, BOOL bIntelOrder, LONG nTiffBase) {
    // Walks the entries of the IFD at the position for tag; true with the file just past it.
    const auto findTag = [&](WORD wantedTag) {
        WORD count;
        // The count is taken as signed, so 0x8000 and above turn negative and the IFD is treated
        // as having no entries.
        if (!ReadWord(file, bIntelOrder, count) || static_cast<SHORT>(count) <= 0) {
            return false;
        }
        for (int i = 0; i < static_cast<SHORT>(count); ++i) {
            WORD tag;
            if (!ReadWord(file, bIntelOrder, tag)) {
                return false;
            }
            // On a match the position is at the entry's type, which is why the caller goes on with
            // type and count before it reads the offset.
            if (tag == wantedTag) {
                return true;
            }
            BYTE rest[kEntrySize - 2];
            if (!ReadBytes(file, rest, sizeof rest)) {
                return false;
            }
        }
        return false;
    };

    // The position must be at IFD0 here; its pointer entry leads to the Exif IFD.
    if (!findTag(kTagExifIfdPointer)) {
        return FALSE;
    }
    BYTE typeAndCount[6];
    DWORD exifIfdOffset;
    if (!ReadBytes(file, typeAndCount, sizeof typeAndCount) ||
        !ReadDword(file, bIntelOrder, exifIfdOffset)) {
        return FALSE;
    }
    const int64_t position = int64_t{nTiffBase} + exifIfdOffset;
    // Tested before the narrowing to LONG, which could not hold a larger position.
    if (position > ByteSource::kMaxPosition) {
        return FALSE;
    }
    m_nExifIfdPos = static_cast<LONG>(position);
    file.Seek(position);
    // An Exif IFD without a version entry is not accepted as Exif data.
    return findTag(kTagExifVersion) ? TRUE : FALSE;
}

// Returns TRUE once the file passes the check, even if single entries cannot be decoded; the bHas
// flags tell which values were read. A file that fails the check leaves the record untouched.
BOOL CExif::ReadExifInfo(LPCWSTR path, ExifInfoRecord* record) {
    if (!record) {
        return FALSE;
    }
    // The check and the read in one opening of the file: the same reads as a check that
    // closes the file and a read that opens it again, without the second open.
    m_nExifIfdPos = -1;
    ByteSource& file = *m_pSource;
    if (!file.Open(path)) {
        return FALSE;
    }
    if (!CheckOpenFile(file)) {
        file.Close();
        return FALSE;
    }
    *record = ExifInfoRecord{};
    // A record filled by an earlier call points into this buffer, so its UserCommentText is valid
    // only until this line runs for the next file.
    m_pUserComment.reset();
    m_bOwnUserComment = FALSE;

    // The search for the version entry stopped inside the IFD, so the walk has to return to its
    // start.
    file.Seek(m_nExifIfdPos);
    WORD count;
    if (ReadWord(file, m_bIntelOrder, count)) {
        for (int i = 0; i < static_cast<SHORT>(count); ++i) {
            ReadExifEntry(file, i, m_nExifIfdPos, record);
        }
    }
    // The R98 rules came with Exif 2.10.
    if (record->m_bIsR98 && LeadingNumber(record->ExifVersion) < 210) {
        record->m_bIsR98 = FALSE;
    }
    file.Close();
    return TRUE;
}

BOOL CExif::ReadExifEntry(ByteSource& file, int index, LONG nExifIfdPos, ExifInfoRecord* record) {
    if (!record) {
        return TRUE;
    }
    // Positions each entry absolutely, because decoding the one before may have moved the file
    // elsewhere. For an IFD at 38, entry 2 starts at 38 + 2 + 24 = 64.
    file.Seek(int64_t{nExifIfdPos} + 2 + int64_t{kEntrySize} * index);
    WORD tag;
    WORD type;
    DWORD count;
    // TRUE is returned for an unreadable entry too; it only leaves the record without that value.
    if (!ReadWord(file, m_bIntelOrder, tag) || !ReadWord(file, m_bIntelOrder, type) ||
        !ReadDword(file, m_bIntelOrder, count)) {
        return TRUE;
    }
    EntryReader entry(file, m_bIntelOrder, TiffBase(), count);
    ExifInfoRecord& r = *record;
    // Decoders write straight into the record only when all bytes were read, so a later entry
    // that cannot be decoded leaves an earlier one of the same tag as it was.
    const auto rational = [&](auto& value, BOOL& bPresent) {
        auto decoded = value;
        if (entry.RationalAt(decoded)) {
            value = decoded;
            bPresent = TRUE;
        }
    };
    const auto fieldShort = [&](WORD& value, BOOL& bPresent) {
        if (entry.FieldShort(value)) {
            bPresent = TRUE;
        }
    };
    // Decodes into a local array first, so a failed read leaves the text from an earlier entry
    // intact.
    const auto textAt = [&](auto& text, BOOL& bPresent) {
        std::remove_reference_t<decltype(text)> decoded;
        if (entry.TextAt(decoded)) {
            std::copy(std::begin(decoded), std::end(decoded), std::begin(text));
            bPresent = TRUE;
        }
    };
    const auto textInField = [&](auto& text, BOOL& bPresent) {
        if (entry.TextInField(text)) {
            bPresent = TRUE;
        }
    };
    const auto dimension = [&](DWORD& value, BOOL& bPresent) {
        BYTE field[4];
        if (entry.Field(field)) {
            // A dimension may be stored in 2 or 4 bytes, so the type decides. Big-endian 02 80 00
            // 00 is 640 as a short, but would be 41943040 as a 4-byte number.
            value = type == kTypeShort ? FieldWord(field, m_bIntelOrder)
                                       : FieldDword(field, m_bIntelOrder);
            bPresent = TRUE;
        }
    };

    BYTE field[4];
    switch (tag) {
        case kTagExposureTime:
            rational(r.ExposureTime, r.bHasExposureTime);
            break;
        case kTagFNumber:
            rational(r.FNumber, r.bHasFNumber);
            break;
        case kTagExifVersion:
            textInField(r.ExifVersion, r.bHasExifVersion);
            break;
        case kTagDateTimeOriginal:
            textAt(r.DateTimeOriginal, r.bHasDateTimeOriginal);
            break;
        case kTagDateTimeDigitized:
            textAt(r.DateTimeDigitized, r.bHasDateTimeDigitized);
            break;
        case kTagShutterSpeedValue:
            rational(r.ShutterSpeedValue, r.bHasShutterSpeedValue);
            break;
        case kTagApertureValue:
            rational(r.ApertureValue, r.bHasApertureValue);
            break;
        case kTagBrightnessValue:
            rational(r.BrightnessValue, r.bHasBrightnessValue);
            break;
        case kTagExposureBiasValue:
            rational(r.ExposureBiasValue, r.bHasExposureBiasValue);
            break;
        case kTagMaxApertureValue:
            rational(r.MaxApertureValue, r.bHasMaxApertureValue);
            break;
        case kTagSubjectDistance:
            rational(r.SubjectDistance, r.bHasSubjectDistance);
            break;
        case kTagMeteringMode:
            fieldShort(r.MeteringMode, r.bHasMeteringMode);
            break;
        case kTagLightSource:
            fieldShort(r.LightSource, r.bHasLightSource);
            break;
        case kTagFlash:
            fieldShort(r.Flash, r.bHasFlash);
            break;
        case kTagFocalLength:
            rational(r.FocalLength, r.bHasFocalLength);
            break;
        case kTagUserComment:
            // The entry reader has not been used for this tag, so the file is still at the value
            // field, where ReadUserComment starts.
            ReadUserComment(file, count, record);
            break;
        case kTagFlashpixVersion:
            textInField(r.FlashpixVersion, r.bHasFlashpixVersion);
            break;
        case kTagColorSpace:
            fieldShort(r.ColorSpace, r.bHasColorSpace);
            break;
        case kTagPixelXDimension:
            dimension(r.PixelXDimension, r.bHasPixelXDimension);
            break;
        case kTagPixelYDimension:
            dimension(r.PixelYDimension, r.bHasPixelYDimension);
            break;
        case kTagRelatedSoundFile:
            textAt(r.RelatedSoundFile, r.bHasRelatedSoundFile);
            break;
        case kTagInteroperabilityIfdPointer:
            if (entry.Field(field)) {
                ReadInteroperability(file, FieldDword(field, m_bIntelOrder), record);
            }
            break;
        case kTagSubjectLocation:
            if (entry.Field(field)) {
                // Two shorts share the field, X before Y, and each is swapped on its own; swapping
                // all four bytes at once would exchange them.
                r.SubjectLocationX = FieldWord(field, m_bIntelOrder);
                r.SubjectLocationY = FieldWord(field + 2, m_bIntelOrder);
                r.bHasSubjectLocation = TRUE;
            }
            break;
        case kTagFileSource:
            if (entry.Field(field)) {
                r.FileSource = field[0];
                r.bHasFileSource = TRUE;
            }
            break;
        default:
            break;  // not reported
    }
    return TRUE;
}

// The first 8 bytes name the character code; the rest is the comment.
BOOL CExif::ReadUserComment(ByteSource& file, DWORD count, ExifInfoRecord* record) {
    constexpr DWORD kCodeSize = 8;
    if (count < kCodeSize) {
        return FALSE;
    }
    BYTE field[4];
    if (!ReadBytes(file, field, sizeof field)) {
        return FALSE;
    }
    file.Seek(TiffBase() + FieldDword(field, m_bIntelOrder));
    // Checked first, so a count larger than the file asks for no memory.
    if (!file.HasBytes(count)) {
        return FALSE;
    }
    // A failed allocation gives null instead of an exception, so the comment is skipped and the
    // remaining entries are still read.
    std::unique_ptr<BYTE[]> buffer(new (std::nothrow) BYTE[count]);
    if (!buffer || !ReadBytes(file, buffer.get(), count)) {
        return FALSE;
    }
    // The member takes over the buffer because the record's text pointer has to stay usable after
    // this call.
    m_pUserComment = std::move(buffer);
    m_bOwnUserComment = TRUE;
    CopyText(record->UserCommentCode, m_pUserComment.get(), kCodeSize);
    // A count of 20 leaves 12 bytes of comment; a count of 8 gives length 0 and a null text. No
    // terminator is added, so readers must go by the length.
    record->UserCommentLength = count - kCodeSize;
    record->UserCommentText = count > kCodeSize ? m_pUserComment.get() + kCodeSize : nullptr;
    record->bHasUserComment = TRUE;
    return TRUE;
}

void CExif::ReadInteroperability(ByteSource& file, DWORD pointer, ExifInfoRecord* record) const {
    // A second walk could only set the flag again.
    if (record->m_bIsR98) {
        return;
    }
    // The pointer is relative to the TIFF header, like every offset inside the Exif data.
    const int64_t position = TiffBase() + pointer;
    file.Seek(position);
    WORD count;
    if (!ReadWord(file, m_bIntelOrder, count)) {
        return;
    }
    for (int j = 0; j < static_cast<SHORT>(count); ++j) {
        file.Seek(position + 2 + int64_t{kEntrySize} * j);
        WORD tag;
        WORD type;
        DWORD valueCount;
        BYTE field[4];
        if (!ReadWord(file, m_bIntelOrder, tag) || !ReadWord(file, m_bIntelOrder, type) ||
            !ReadDword(file, m_bIntelOrder, valueCount) || !ReadBytes(file, field, 4)) {
            return;  // the rest lies beyond the end too
        }
        WCHAR index[5];
        CopyText(index, field, 4);
        // CopyText stops at the first zero byte, so the field "R98" plus a zero compares equal.
        if (tag == kTagInteroperabilityIndex && std::wcscmp(index, L"R98") == 0) {
            record->m_bIsR98 = TRUE;
            return;
        }
    }
}

BOOL CExif::IsSoundFileExist(LPCWSTR path) const {
    if (!path) {
        return FALSE;
    }
    std::wstring stem(path);
    const size_t dot = stem.rfind(L'.');
    // C:\Pics\a.jpg becomes C:\Pics\a, to which the sound extension is added.
    stem.resize(dot == std::wstring::npos ? 0 : dot);
    const win32::DriveNamespace& drives = win32::DriveNamespace::Instance();
    // A path that does not map to a Linux path, cannot be queried or names a folder does not count
    // as a sound file.
    const auto isSoundFile = [](const std::optional<std::string>& linuxPath) {
        struct stat st {};
        return linuxPath && ::stat(linuxPath->c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
    };
    // The names cameras write first; only when both miss is the folder searched for the name
    // in any other letter case, which in a large folder costs far more.
    if (isSoundFile(drives.AsWritten(stem + L".wav")) ||
        isSoundFile(drives.AsWritten(stem + L".WAV"))) {
        return TRUE;
    }
    return isSoundFile(drives.Resolve(stem + L".wav"));
}

BOOL CExif::FormatTag(const ExifInfoRecord* record, WORD tag, std::wstring& label,
                      std::wstring& value, LPCWSTR folder) const {
    if (!record) {
        return FALSE;
    }
    // A null folder is passed on as an empty one, so the label file is always built from a real
    // string.
    return FormatExifTag(record, tag, label, value, ExifLabelFile(folder ? folder : L""));
}
