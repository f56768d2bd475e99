// The EXIF report: the label and value text of each reported tag of an ExifInfoRecord, and the
// report text (one "label = value\r\n" line per present tag, in ExifReportTags order). Labels and
// names of coded values come from a lookup (section, key, English default), normally the label
// file ExifInfo.ini in the picture's folder; a missing file, section or key gives the default.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/win32/WinTypes.h"
#include "qdprop/exif/ExifInfoRecord.h"

// The reported tags, in report order, ended by 0.
inline constexpr WORD ExifReportTags[] = {
    0x9000, 0x9003, 0x9004, 0x9201, 0x9202, 0x9203, 0x9204, 0x9205, 0x9206, 0x9207, 0x9208, 0x9209,
    0x920A, 0x829A, 0x829D, 0x9286, 0xA000, 0xA001, 0xA002, 0xA003, 0xA004, 0xA214, 0xA300, 0};

// Returns the text of key in section, or defaultText.
using ExifLabelLookup =
    std::function<std::wstring(LPCWSTR section, LPCWSTR key, LPCWSTR defaultText)>;

// Reads folder + "\ExifInfo.ini" with GetPrivateProfileStringW; texts are cut to 519 characters.
// The file is looked for once, here: without it every lookup gives its default.
ExifLabelLookup ExifLabelFile(std::wstring folder);
// The English defaults alone, without touching any file.
ExifLabelLookup ExifDefaultLabels();

// Sets label and value of tag and returns TRUE when tag is reported and present in record;
// otherwise FALSE with both strings untouched.
BOOL FormatExifTag(const ExifInfoRecord* record, WORD tag, std::wstring& label, std::wstring& value,
                   const ExifLabelLookup& labels);

// One line of the report: a present tag with its label and value text.
struct ExifReportLine {
    WORD tag;
    std::wstring label;
    std::wstring value;
};
// The report's lines in ExifReportTags order; empty when no reported tag is present.
std::vector<ExifReportLine> ExifReportLines(const ExifInfoRecord& record, const ExifLabelLookup& labels);

// The lines as "label = value", every line, the last one too, ending in "\r\n"; empty when no
// reported tag is present.
std::wstring ExifReportText(const ExifInfoRecord& record, const ExifLabelLookup& labels);
