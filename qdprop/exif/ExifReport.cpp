/*
 * Turns a filled Exif record into readable label and value pairs. A table ties a tag to its label
 * key, its presence flag and the function that prints its value; FormatExifTag finds the row,
 * checks the flag and then produces both texts. Labels and the names of coded values go through a
 * lookup function, which reads the label file or just returns the built-in English default.
 * ExifReportLines runs FormatExifTag over the tag list ExifReportTags, and ExifReportText joins
 * the result into one text.
 */
#include "qdprop/exif/ExifReport.h"

#include <algorithm>
#include <cwchar>
#include <string_view>

#include "platform/win32/FileApi.h"
#include "platform/win32/Profile.h"
#include "qdprop/exif/ExifTags.h"

using namespace exif;

namespace {

// Counts wide characters with the terminator, so a looked-up text holds at most 519.
constexpr DWORD kLookupRoom = 520;
// Limits the whole value, not just the comment bytes: a code of 7 characters plus ": " takes 9 and
// leaves room for 246.
constexpr size_t kCommentMax = 255;

constexpr LPCWSTR kLabelFileName = L"ExifInfo.ini";
constexpr LPCWSTR kSectionLabels = L"ExifInfo";
// Coded values have a section of their own per tag because keys repeat: strUnknown and strReserved
// occur for both metering mode and light source and can be worded differently there.
constexpr LPCWSTR kSectionMeteringMode = L"MeteringMode";
constexpr LPCWSTR kSectionLightSource = L"LightSource";
constexpr LPCWSTR kSectionFlash = L"Flash";

// A coded value's name: its key in the value section of the label file, and the default.
struct CodedName {
    WORD code;
    LPCWSTR key;
    LPCWSTR defaultName;
};

constexpr CodedName kMeteringModeNames[] = {
    {0, L"strUnknown", L"unknown"},
    {1, L"strAverage", L"average"},
    {2, L"strCenterWeightedAverage", L"center weighted average"},
    {3, L"strSpot", L"spot"},
    {4, L"strMultiSpot", L"multispot"},
    {5, L"strPattern", L"pattern"},
    {6, L"strPartial", L"partial"},
    {255, L"strOther", L"other"},
};
// Used when no table entry matches, so its code 0 is never compared; just the key and the default
// name count.
constexpr CodedName kMeteringModeReserved = {0, L"strReserved", L"reserved"};

// The codes have gaps, so the table is searched by code and not indexed: 4 to 16 and 23 to 254
// match nothing and read as reserved.
constexpr CodedName kLightSourceNames[] = {
    {0, L"strUnknown", L"unknown"},
    {1, L"strDaylight", L"Daylight"},
    {2, L"strFluorescent", L"Fluorescent"},
    {3, L"strTunsten", L"Tunsten"},
    {17, L"strStandardA", L"Standard light A"},
    {18, L"strStandardB", L"Standard light B"},
    {19, L"strStandardC", L"standard light C"},
    {20, L"strD55", L"D55"},
    {21, L"strD65", L"D65"},
    {22, L"strD75", L"D75"},
    {255, L"strOther", L"other"},
};
constexpr CodedName kLightSourceReserved = {0, L"strReserved", L"reserved"};

// Any other flash code has no name: the value stays empty.
constexpr CodedName kFlashNames[] = {
    {0, L"strNotFire", L"Flash did not fire"},
    {1, L"strFire", L"Flash fired"},
    {5, L"strStrobeNoLight", L"Strobe return light not detected"},
    {7, L"strStrobeLight", L"Strobe return light detected"},
};

// Fixed texts, not looked up.
constexpr WORD kColorSpaceSrgb = 1;
constexpr WORD kColorSpaceUncalibrated = 0xFFFF;
constexpr BYTE kFileSourceDsc = 3;

// Taking the array by reference lets N follow the table, so an entry can be added without changing
// a count. Returns null when the code is not listed.
template <size_t N>
const CodedName* FindName(const CodedName (&names)[N], WORD code) {
    for (const CodedName& name : names) {
        if (name.code == code) {
            return &name;
        }
    }
    return nullptr;
}

// Looks up the name of a coded value in the given section. Metering mode 5 asks for strPattern
// with default "pattern"; 7 is not listed and falls to other. With other null, as for Flash, an
// unlisted code gives an empty text and no lookup is made.
template <size_t N>
std::wstring CodedText(const ExifLabelLookup& labels, LPCWSTR section, const CodedName (&names)[N],
                       const CodedName* other, WORD code) {
    const CodedName* name = FindName(names, code);
    if (!name) {
        name = other;
    }
    return name ? labels(section, name->key, name->defaultName) : std::wstring();
}

// Prints into a fixed buffer. The longest result of the formats used here is a fraction of two
// 11-character numbers with " (seconds)", 33 characters, so 64 is enough; a longer format needs a
// new count, because swprintf returns a negative number when the text does not fit and the value
// then becomes empty.
template <typename... Args>
std::wstring Format(LPCWSTR format, Args... args) {
    wchar_t buffer[64];
    const int length = std::swprintf(buffer, std::size(buffer), format, args...);
    return length < 0 ? std::wstring() : std::wstring(buffer, static_cast<size_t>(length));
}

// The two printed forms of a rational: the numerator alone for denominator 1, else both. Never
// reduced; "%d" prints the 32 bits as a signed number.
struct RationalForms {
    // Must take exactly one "%d", and fraction two: RationalText passes that many int32_t values,
    // and swprintf cannot check them against the format.
    LPCWSTR whole;
    LPCWSTR fraction;
};
constexpr RationalForms kApex = {L"%d (APEX)", L"%d/%d (APEX)"};
// Differs from kApex in the whole form, which has no blank: 4/1 gives "4(APEX)" here and "4
// (APEX)" there.
constexpr RationalForms kApexMaxAperture = {L"%d(APEX)", L"%d/%d (APEX)"};
constexpr RationalForms kMeter = {L"%d (meter)", L"%d/%d (meter)"};
constexpr RationalForms kMillimeter = {L"%d (mm)", L"%d/%d (mm)"};
constexpr RationalForms kSeconds = {L"%d (seconds)", L"%d/%d (seconds)"};
constexpr RationalForms kPlain = {L"%d", L"%d/%d"};

// Serves both the signed and the unsigned rational by casting to int32_t, the type "%d" reads.
// Nothing is divided, so a denominator of 0 is harmless: 10/600 gives "10/600 (seconds)" and 5/0
// gives "5/0 (seconds)".
template <typename Rational>
std::wstring RationalText(const Rational& value, const RationalForms& forms) {
    const auto numerator = static_cast<int32_t>(value.numerator);
    const auto denominator = static_cast<int32_t>(value.denominator);
    return denominator == 1 ? Format(forms.whole, numerator)
                            : Format(forms.fraction, numerator, denominator);
}

// "0220" gives "2.20", "1000" gives "10.00"; a shorter text keeps the characters it has.
std::wstring VersionText(const WCHAR* version) {
    const std::wstring_view text(version);
    // Gives an empty piece past the end, where substr would throw for a position beyond the size.
    // So "021" gives "2.1", and an empty version gives just ".".
    const auto at = [&](size_t i) { return i < text.size() ? text.substr(i, 1) : L""; };
    std::wstring result;
    if (text.starts_with(L'0')) {
        result.append(at(1)).append(L".").append(at(2)).append(at(3));
    } else {
        result.append(at(0)).append(at(1)).append(L".").append(at(2)).append(at(3));
    }
    return result;
}

// code + ": " + the comment bytes, a zero byte shown as a blank; at most kCommentMax characters.
std::wstring CommentText(const ExifInfoRecord& record) {
    std::wstring text(record.UserCommentCode);
    text += L": ";
    // A null pointer counts as length 0, whatever UserCommentLength says, so the value is then the
    // code and ": " alone.
    const DWORD length = record.UserCommentText ? record.UserCommentLength : 0;
    for (DWORD i = 0; i < length && text.size() < kCommentMax; ++i) {
        // Bytes are widened one by one and not decoded: the two bytes 00 41 show as a blank and
        // "A". A zero byte must not reach the text as it is, since it would end the string for
        // code that reads it as null-terminated.
        const BYTE byte = record.UserCommentText[i];
        text += byte == 0 ? L' ' : static_cast<wchar_t>(byte);
    }
    if (text.size() > kCommentMax) {
        text.resize(kCommentMax);
    }
    return text;
}

using ValueText = std::wstring (*)(const ExifInfoRecord&, const ExifLabelLookup&);

// One reported tag: its label key and default, its presence flag and how its value reads.
struct TagRow {
    WORD tag;
    LPCWSTR key;
    LPCWSTR defaultLabel;
    // A pointer to the flag member, so that FormatExifTag can test the flag of whichever row it
    // found without a switch over the tags.
    BOOL ExifInfoRecord::*present;
    // Called after the presence flag was tested, so it reads its field without checking again. The
    // functions in the table capture nothing, which is what lets them convert to this plain
    // pointer.
    ValueText value;
};

// The order of rows does not set the order of the report; ExifReportTags does. A tag needs a row
// here to be formatted at all, and also a place in that list to appear in the report.
const TagRow kTagRows[] = {
    {kTagExifVersion, L"strExifVersion", L"Exif Version", &ExifInfoRecord::bHasExifVersion,
     [](const ExifInfoRecord& r, const ExifLabelLookup&) {
         // Version "0220" in a record marked R98 gives "2.20 (R98)".
         return VersionText(r.ExifVersion) + (r.m_bIsR98 ? L" (R98)" : L"");
     }},
    {kTagDateTimeOriginal, L"strDateTimeOriginal", L"Date Time Original",
     &ExifInfoRecord::bHasDateTimeOriginal,
     [](const ExifInfoRecord& r, const ExifLabelLookup&) {
         return std::wstring(r.DateTimeOriginal);
     }},
    {kTagDateTimeDigitized, L"strDateTimeDigitized", L"Date Time Digitized",
     &ExifInfoRecord::bHasDateTimeDigitized,
     [](const ExifInfoRecord& r, const ExifLabelLookup&) {
         return std::wstring(r.DateTimeDigitized);
     }},
    {kTagShutterSpeedValue, L"strShutterSpeed", L"Shutter Speed",
     &ExifInfoRecord::bHasShutterSpeedValue,
     [](const ExifInfoRecord& r, const ExifLabelLookup&) {
         return RationalText(r.ShutterSpeedValue, kApex);
     }},
    {kTagApertureValue, L"strAperture", L"Aperture", &ExifInfoRecord::bHasApertureValue,
     [](const ExifInfoRecord& r, const ExifLabelLookup&) {
         return RationalText(r.ApertureValue, kApex);
     }},
    {kTagBrightnessValue, L"strBrightness", L"Brightness", &ExifInfoRecord::bHasBrightnessValue,
     [](const ExifInfoRecord& r, const ExifLabelLookup&) {
         return RationalText(r.BrightnessValue, kApex);
     }},
    {kTagExposureBiasValue, L"strExposureBias", L"ExposureBias",
     &ExifInfoRecord::bHasExposureBiasValue,
     [](const ExifInfoRecord& r, const ExifLabelLookup&) {
         return RationalText(r.ExposureBiasValue, kApex);
     }},
    {kTagMaxApertureValue, L"strMaxApertureRatio", L"Max Aperture Ratio",
     &ExifInfoRecord::bHasMaxApertureValue,
     [](const ExifInfoRecord& r, const ExifLabelLookup&) {
         return RationalText(r.MaxApertureValue, kApexMaxAperture);
     }},
    {kTagSubjectDistance, L"strSubjectDistance", L"Subject Distance",
     &ExifInfoRecord::bHasSubjectDistance,
     [](const ExifInfoRecord& r, const ExifLabelLookup&) {
         return RationalText(r.SubjectDistance, kMeter);
     }},
    {kTagMeteringMode, L"strMeteringMode", L"Metering Mode", &ExifInfoRecord::bHasMeteringMode,
     [](const ExifInfoRecord& r, const ExifLabelLookup& labels) {
         // The lookup is passed on because the value itself, not just the label, can be worded by
         // the label file.
         return CodedText(labels, kSectionMeteringMode, kMeteringModeNames, &kMeteringModeReserved,
                          r.MeteringMode);
     }},
    {kTagLightSource, L"strLightSource", L"Light Source", &ExifInfoRecord::bHasLightSource,
     [](const ExifInfoRecord& r, const ExifLabelLookup& labels) {
         return CodedText(labels, kSectionLightSource, kLightSourceNames, &kLightSourceReserved,
                          r.LightSource);
     }},
    {kTagFlash, L"strFlash", L"Flash", &ExifInfoRecord::bHasFlash,
     [](const ExifInfoRecord& r, const ExifLabelLookup& labels) {
         return CodedText(labels, kSectionFlash, kFlashNames, nullptr, r.Flash);
     }},
    {kTagFocalLength, L"strFocalLength", L"Focal Length", &ExifInfoRecord::bHasFocalLength,
     [](const ExifInfoRecord& r, const ExifLabelLookup&) {
         return RationalText(r.FocalLength, kMillimeter);
     }},
    {kTagExposureTime, L"strExposureTime", L"Exposure Time", &ExifInfoRecord::bHasExposureTime,
     [](const ExifInfoRecord& r, const ExifLabelLookup&) {
         return RationalText(r.ExposureTime, kSeconds);
     }},
    {kTagFNumber, L"strFnumber", L"F-number", &ExifInfoRecord::bHasFNumber,
     [](const ExifInfoRecord& r, const ExifLabelLookup&) {
         return RationalText(r.FNumber, kPlain);
     }},
    {kTagUserComment, L"strUserComment", L"User Comment", &ExifInfoRecord::bHasUserComment,
     [](const ExifInfoRecord& r, const ExifLabelLookup&) { return CommentText(r); }},
    {kTagFlashpixVersion, L"strFlashPixVersion", L"FlashPix Version",
     &ExifInfoRecord::bHasFlashpixVersion,
     [](const ExifInfoRecord& r, const ExifLabelLookup&) {
         return VersionText(r.FlashpixVersion);
     }},
    {kTagColorSpace, L"strColorSpace", L"Color Space", &ExifInfoRecord::bHasColorSpace,
     [](const ExifInfoRecord& r, const ExifLabelLookup&) {
         // Any code other than 1 and 0xFFFF, 0 included, reads "Reserved".
         return std::wstring(r.ColorSpace == kColorSpaceSrgb           ? L"sRGB"
                             : r.ColorSpace == kColorSpaceUncalibrated ? L"Uncalibrated"
                                                                       : L"Reserved");
     }},
    {kTagPixelXDimension, L"strPixelXDimension", L"Pixel X Dimension",
     &ExifInfoRecord::bHasPixelXDimension,
     [](const ExifInfoRecord& r, const ExifLabelLookup&) {
         // The step through int32_t fixes the result whatever the width of long: 0x80000000 prints
         // as -2147483648 even where long has 64 bits. The cast to long then matches "%ld".
         return Format(L"%ld", static_cast<long>(static_cast<int32_t>(r.PixelXDimension)));
     }},
    {kTagPixelYDimension, L"strPixelYDimension", L"Pixel Y Dimension",
     &ExifInfoRecord::bHasPixelYDimension,
     [](const ExifInfoRecord& r, const ExifLabelLookup&) {
         return Format(L"%ld", static_cast<long>(static_cast<int32_t>(r.PixelYDimension)));
     }},
    {kTagRelatedSoundFile, L"strRelatedSoundFile", L"Related Sound File",
     &ExifInfoRecord::bHasRelatedSoundFile,
     [](const ExifInfoRecord& r, const ExifLabelLookup&) {
         return std::wstring(r.RelatedSoundFile);
     }},
    {kTagSubjectLocation, L"strSubjectLocation", L"Subject Location",
     &ExifInfoRecord::bHasSubjectLocation,
     [](const ExifInfoRecord& r, const ExifLabelLookup&) {
         return Format(L"x=%d, y=%d", int{r.SubjectLocationX}, int{r.SubjectLocationY});
     }},
    {kTagFileSource, L"strFileSource", L"File Source", &ExifInfoRecord::bHasFileSource,
     [](const ExifInfoRecord& r, const ExifLabelLookup&) {
         return std::wstring(r.FileSource == kFileSourceDsc ? L"DSC" : L"Not DSC");
     }},
};

// Null for a tag without a row, which FormatExifTag reports as FALSE.
const TagRow* FindTagRow(WORD tag) {
    for (const TagRow& row : kTagRows) {
        if (row.tag == tag) {
            return &row;
        }
    }
    return nullptr;
}

}  // namespace

ExifLabelLookup ExifLabelFile(std::wstring folder) {
    std::wstring path = std::move(folder);
    path += L"\\";
    path += kLabelFileName;
    // Looked for once: a label file that is not there costs no look-up per label.
    if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
        return ExifDefaultLabels();
    }
    // The path is captured by copy, so the returned function stays usable after this call ends.
    // The file is consulted at each lookup, and a key it lacks gives defaultText.
    return [path](LPCWSTR section, LPCWSTR key, LPCWSTR defaultText) {
        wchar_t buffer[kLookupRoom] = {};
        const DWORD length =
            GetPrivateProfileStringW(section, key, defaultText, buffer, kLookupRoom, path.c_str());
        // The returned length excludes the terminator; the cap keeps the string inside the buffer
        // in any case.
        return std::wstring(buffer, std::min<DWORD>(length, kLookupRoom - 1));
    };
}

// Ignores section and key, so it needs no file and gives the built-in texts.
ExifLabelLookup ExifDefaultLabels() {
    return [](LPCWSTR, LPCWSTR, LPCWSTR defaultText) { return std::wstring(defaultText); };
}

BOOL FormatExifTag(const ExifInfoRecord* record, WORD tag, std::wstring& label, std::wstring& value,
                   const ExifLabelLookup& labels) {
    if (!record) {
        return FALSE;
    }
    const TagRow* row = FindTagRow(tag);
    // The row is tested first, since its member pointer is needed to reach the flag. Both refusals
    // come before the first assignment, which keeps label and value untouched on FALSE.
    if (!row || !(record->*row->present)) {
        return FALSE;
    }
    label = labels(kSectionLabels, row->key, row->defaultLabel);
    value = row->value(*record, labels);
    return TRUE;
}

// Lines come in the order of ExifReportTags, and a tag that is absent or has no row is left out,
// so the result can be empty.
std::vector<ExifReportLine> ExifReportLines(const ExifInfoRecord& record, const ExifLabelLookup& labels) {
    std::vector<ExifReportLine> lines;
    std::wstring label;
    std::wstring value;
    // The list ends at the value 0, so it must keep that terminator and cannot hold tag 0 as an
    // entry.
    for (const WORD* tag = ExifReportTags; *tag != 0; ++tag) {
        if (FormatExifTag(&record, *tag, label, value, labels)) {
            // Copies both strings, as the two variables are reused for the next tag.
            lines.push_back({*tag, label, value});
        }
    }
    return lines;
}

// One line per reported tag, the last also ended by a line break: an FNumber of 28/10 with default
// labels gives "F-number = 28/10" and "\r\n". A record with no reported tag gives an empty text.
std::wstring ExifReportText(const ExifInfoRecord& record, const ExifLabelLookup& labels) {
    std::wstring text;
    for (const ExifReportLine& line : ExifReportLines(record, labels)) {
        text += line.label + L" = " + line.value + L"\r\n";
    }
    return text;
}
