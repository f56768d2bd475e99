// CExif reads the Exif data of a picture: a JPEG file whose APP1 segment carries a TIFF
// structure (after at most one APP0 segment), or a TIFF file. It follows one path, IFD0 to the
// Exif IFD to the Interoperability IFD, decodes a fixed set of tags and never writes. Every read
// is bounds-checked: a structure that runs past the end of the file is not Exif data, and a value
// whose bytes are not all in the file leaves its tag absent. No file stays open between calls.
#pragma once

#include <memory>
#include <string>

#include "platform/afx/Object.h"
#include "platform/win32/WinTypes.h"
#include "qdprop/exif/ExifInfoRecord.h"
#include "qdprop/exif/FileByteSource.h"

class CExif : public CObject {
  public:
    // Reads files through the drive namespace.
    CExif();
    // Reads through source instead, for any path; source must outlive this object.
    explicit CExif(ByteSource& source);
    ~CExif() override;
    CExif(const CExif&) = delete;
    CExif& operator=(const CExif&) = delete;

    // Reverses 4 bytes or exchanges 2 in place; any other size changes nothing.
    static void SwapBytes(void* buffer, int size);

    // TRUE when the file is a JPEG or TIFF file whose Exif IFD holds an ExifVersion entry; sets
    // the position of the Exif IFD, the container and the byte order for ReadExifEntry.
    BOOL IsExifFile(LPCWSTR path);
    // With file positioned at IFD0: TRUE when IFD0 points to an Exif IFD holding ExifVersion.
    BOOL FindExifIfd(ByteSource& file, BOOL bIntelOrder, LONG nTiffBase);
    // Checks the file, then clears and fills record, in one opening of the file; FALSE (record
    // untouched) when the file cannot be opened, the check fails or record is null.
    BOOL ReadExifInfo(LPCWSTR path, ExifInfoRecord* record);
    // Decodes entry index of the Exif IFD at nExifIfdPos into record, using the state of the
    // last IsExifFile; an entry that cannot be decoded leaves record as it was. Always TRUE.
    BOOL ReadExifEntry(ByteSource& file, int index, LONG nExifIfdPos, ExifInfoRecord* record);
    // TRUE when the path with its extension replaced by ".wav" names an existing file; the
    // last component matches without regard to case, as the drive namespace matches it.
    BOOL IsSoundFileExist(LPCWSTR path) const;
    // The label and value of one tag of record, the label file being folder\ExifInfo.ini;
    // FALSE (strings untouched) for a null record, a tag not reported or an absent tag.
    BOOL FormatTag(const ExifInfoRecord* record, WORD tag, std::wstring& label, std::wstring& value,
                   LPCWSTR folder) const;

    // The state IsExifFile leaves: -1 until an Exif IFD was found.
    LONG ExifIfdPos() const { return m_nExifIfdPos; }
    // Where offsets of the TIFF structure count from.
    int64_t TiffBase() const { return m_bInJpeg ? int64_t{m_nApp1Shift} + 12 : 0; }
    BOOL IsInJpeg() const { return m_bInJpeg; }
    BOOL IsIntelOrder() const { return m_bIntelOrder; }

  private:
    BOOL CheckOpenFile(ByteSource& file);
    BOOL ReadUserComment(ByteSource& file, DWORD count, ExifInfoRecord* record);
    void ReadInteroperability(ByteSource& file, DWORD pointer, ExifInfoRecord* record) const;

    LONG m_nExifIfdPos = -1;
    BOOL m_bInJpeg = FALSE;
    BOOL m_bIntelOrder = FALSE;
    BOOL m_bOwnUserComment = FALSE;
    // APP0 length + 2 can reach 0x10001, so 16 bits would wrap to a wrong TIFF base.
    DWORD m_nApp1Shift = 0;
    std::unique_ptr<BYTE[]> m_pUserComment;

    FileByteSource m_fileSource;
    ByteSource* m_pSource;
};
