// The Exif values of one picture, as CExif::ReadExifInfo fills them: one presence flag per tag,
// set only when the tag's entry was decoded from bytes that are all in the file. A text field
// holds at most its room minus one characters and is always terminated. UserCommentText points
// into the CExif object that filled the record: valid while that object lives and until its next
// ReadExifInfo.
#pragma once

#include "platform/win32/WinTypes.h"

struct ExifUnsignedRational {
    DWORD numerator = 0;
    DWORD denominator = 0;
};

struct ExifSignedRational {
    LONG numerator = 0;
    LONG denominator = 0;
};

struct ExifInfoRecord {
    WCHAR ExifVersion[8] = {};
    WCHAR DateTimeOriginal[20] = {};
    WCHAR DateTimeDigitized[20] = {};
    ExifSignedRational ShutterSpeedValue;
    ExifUnsignedRational ApertureValue;
    ExifSignedRational BrightnessValue;
    ExifSignedRational ExposureBiasValue;
    ExifUnsignedRational MaxApertureValue;
    ExifUnsignedRational SubjectDistance;
    WORD MeteringMode = 0;
    WORD LightSource = 0;
    WORD Flash = 0;
    ExifUnsignedRational FocalLength;
    ExifUnsignedRational ExposureTime;
    ExifUnsignedRational FNumber;
    WCHAR UserCommentCode[8] = {};
    DWORD UserCommentLength = 0;
    const BYTE* UserCommentText = nullptr;  // null when UserCommentLength is 0
    WCHAR FlashpixVersion[8] = {};
    WORD ColorSpace = 0;
    DWORD PixelXDimension = 0;
    DWORD PixelYDimension = 0;
    WCHAR RelatedSoundFile[15] = {};
    WORD SubjectLocationX = 0;
    WORD SubjectLocationY = 0;
    BYTE FileSource = 0;

    BOOL bHasExifVersion = FALSE;
    BOOL bHasDateTimeOriginal = FALSE;
    BOOL bHasDateTimeDigitized = FALSE;
    BOOL bHasShutterSpeedValue = FALSE;
    BOOL bHasApertureValue = FALSE;
    BOOL bHasBrightnessValue = FALSE;
    BOOL bHasExposureBiasValue = FALSE;
    BOOL bHasMaxApertureValue = FALSE;
    BOOL bHasSubjectDistance = FALSE;
    BOOL bHasMeteringMode = FALSE;
    BOOL bHasLightSource = FALSE;
    BOOL bHasFlash = FALSE;
    BOOL bHasFocalLength = FALSE;
    BOOL bHasExposureTime = FALSE;
    BOOL bHasFNumber = FALSE;
    BOOL bHasUserComment = FALSE;  // UserCommentCode, UserCommentLength, UserCommentText
    BOOL bHasFlashpixVersion = FALSE;
    BOOL bHasColorSpace = FALSE;
    BOOL bHasPixelXDimension = FALSE;
    BOOL bHasPixelYDimension = FALSE;
    BOOL bHasRelatedSoundFile = FALSE;
    BOOL bHasSubjectLocation = FALSE;  // SubjectLocationX and SubjectLocationY
    BOOL bHasFileSource = FALSE;

    // The Interoperability IFD names the R98 rules, and the Exif version is 2.10 or later.
    BOOL m_bIsR98 = FALSE;
};
