// Fuzz entry: the whole Exif road over arbitrary bytes in memory, the check of the sheet, the
// read of the page and every line of the report. Aborts when a report breaks its contract.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzRequire.h"
#include "qdprop/exif/Exif.h"
#include "qdprop/exif/ExifReport.h"
#include "qdprop/exif/MemoryByteSource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr LPCWSTR kPath = L"Z:\\fuzz\\DSC00001.JPG";
    MemoryByteSource source(data, size);
    CExif sheetCheck(source);
    const BOOL bIsExif = sheetCheck.IsExifFile(kPath);
    Require(!source.IsOpen());

    CExif reader(source);
    ExifInfoRecord record;
    const BOOL bRead = reader.ReadExifInfo(kPath, &record);
    Require(!source.IsOpen());
    Require(bRead == bIsExif);
    if (!bRead) {
        return 0;
    }
    Require((record.UserCommentText == nullptr) == (record.UserCommentLength == 0));

    // The report is its lines, each label + " = " + value + CRLF; no zero character enters it.
    // Text values keep their bytes as stored, line breaks too, so lines are not split on them.
    const std::wstring report = ExifReportText(record, ExifDefaultLabels());
    Require(report.find(L'\0') == std::wstring::npos);
    std::wstring lines;
    std::wstring label;
    std::wstring value;
    for (const WORD* tag = ExifReportTags; *tag != 0; ++tag) {
        if (FormatExifTag(&record, *tag, label, value, ExifDefaultLabels())) {
            Require(value.size() <= 255);
            lines += label + L" = " + value + L"\r\n";
        }
    }
    Require(lines == report);
    return 0;
}
