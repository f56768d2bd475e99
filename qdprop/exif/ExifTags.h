// Tag numbers, field types and JPEG markers of the Exif 2.1 / TIFF 6.0 structures the reader
// walks, named as the standards name them.
#pragma once

#include "platform/win32/WinTypes.h"

namespace exif {

// JPEG markers (big-endian in the file).
constexpr WORD kMarkerSoi = 0xFFD8;
constexpr WORD kMarkerApp0 = 0xFFE0;
constexpr WORD kMarkerApp1 = 0xFFE1;

// TIFF field types.
constexpr WORD kTypeByte = 1;
constexpr WORD kTypeAscii = 2;
constexpr WORD kTypeShort = 3;
constexpr WORD kTypeLong = 4;
constexpr WORD kTypeRational = 5;
constexpr WORD kTypeUndefined = 7;
constexpr WORD kTypeSLong = 9;
constexpr WORD kTypeSRational = 10;

// IFD0 and IFD1.
constexpr WORD kTagExifIfdPointer = 0x8769;
constexpr WORD kTagJpegInterchangeFormat = 0x0201;
constexpr WORD kTagJpegInterchangeFormatLength = 0x0202;

// Exif IFD.
constexpr WORD kTagExposureTime = 0x829A;
constexpr WORD kTagFNumber = 0x829D;
constexpr WORD kTagExifVersion = 0x9000;
constexpr WORD kTagDateTimeOriginal = 0x9003;
constexpr WORD kTagDateTimeDigitized = 0x9004;
constexpr WORD kTagShutterSpeedValue = 0x9201;
constexpr WORD kTagApertureValue = 0x9202;
constexpr WORD kTagBrightnessValue = 0x9203;
constexpr WORD kTagExposureBiasValue = 0x9204;
constexpr WORD kTagMaxApertureValue = 0x9205;
constexpr WORD kTagSubjectDistance = 0x9206;
constexpr WORD kTagMeteringMode = 0x9207;
constexpr WORD kTagLightSource = 0x9208;
constexpr WORD kTagFlash = 0x9209;
constexpr WORD kTagFocalLength = 0x920A;
constexpr WORD kTagUserComment = 0x9286;
constexpr WORD kTagFlashpixVersion = 0xA000;
constexpr WORD kTagColorSpace = 0xA001;
constexpr WORD kTagPixelXDimension = 0xA002;
constexpr WORD kTagPixelYDimension = 0xA003;
constexpr WORD kTagRelatedSoundFile = 0xA004;
constexpr WORD kTagInteroperabilityIfdPointer = 0xA005;
constexpr WORD kTagSubjectLocation = 0xA214;
constexpr WORD kTagFileSource = 0xA300;

// Interoperability IFD.
constexpr WORD kTagInteroperabilityIndex = 0x0001;

}  // namespace exif
