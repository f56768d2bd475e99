// The AVI file library subset that reads a sound file's wave format: a RIFF reader for WAV
// files (one audio stream, its "fmt " chunk) and AVI files (the streams of the "hdrl" list).
// Only the headers are read, each read checked against the file's real size, so a truncated
// or malformed file fails to open or has no stream; it never reads a byte that is not there.
// Handles are released with AVIFileRelease / AVIStreamRelease; a stream stays valid after its
// file is released.
#pragma once

#include "HResult.h"
#include "WinTypes.h"

struct AviFileHandle;
struct AviStreamHandle;
using PAVIFILE = AviFileHandle*;
using PAVISTREAM = AviStreamHandle*;

constexpr DWORD mmioFOURCC(char a, char b, char c, char d) {
    return static_cast<DWORD>(static_cast<BYTE>(a)) |
           (static_cast<DWORD>(static_cast<BYTE>(b)) << 8) |
           (static_cast<DWORD>(static_cast<BYTE>(c)) << 16) |
           (static_cast<DWORD>(static_cast<BYTE>(d)) << 24);
}
constexpr DWORD streamtypeAUDIO = mmioFOURCC('a', 'u', 'd', 's');
constexpr DWORD streamtypeVIDEO = mmioFOURCC('v', 'i', 'd', 's');

constexpr UINT OF_READ = 0x0000;
constexpr UINT OF_SHARE_DENY_WRITE = 0x0020;

constexpr HRESULT AVIERR_OK = 0;
constexpr HRESULT AVIERR_BADFORMAT = static_cast<HRESULT>(0x80044066);
constexpr HRESULT AVIERR_NODATA = static_cast<HRESULT>(0x80044071);
constexpr HRESULT AVIERR_FILEOPEN = static_cast<HRESULT>(0x8004406D);
constexpr HRESULT AVIERR_BUFFERTOOSMALL = static_cast<HRESULT>(0x80044074);

struct AVIFILEINFOW {
    DWORD dwMaxBytesPerSec = 0;
    DWORD dwFlags = 0;
    DWORD dwCaps = 0;
    DWORD dwStreams = 0;
    DWORD dwSuggestedBufferSize = 0;
    DWORD dwWidth = 0;
    DWORD dwHeight = 0;
    DWORD dwScale = 0;
    DWORD dwRate = 0;
    DWORD dwLength = 0;
    DWORD dwEditCount = 0;
    WCHAR szFileType[64] = {};
};

struct AVISTREAMINFOW {
    DWORD fccType = 0;
    DWORD fccHandler = 0;
    DWORD dwFlags = 0;
    DWORD dwCaps = 0;
    WORD wPriority = 0;
    WORD wLanguage = 0;
    DWORD dwScale = 0;
    DWORD dwRate = 0;
    DWORD dwStart = 0;
    DWORD dwLength = 0;
    DWORD dwInitialFrames = 0;
    DWORD dwSuggestedBufferSize = 0;
    DWORD dwQuality = 0;
    DWORD dwSampleSize = 0;
    RECT rcFrame;
    DWORD dwEditCount = 0;
    DWORD dwFormatChangeCount = 0;
    WCHAR szName[64] = {};
};

// The leading fields of a wave format block, as they lie in the file (little-endian).
struct PCMWAVEFORMAT {
    WORD wFormatTag = 0;
    WORD nChannels = 0;
    DWORD nSamplesPerSec = 0;
    DWORD nAvgBytesPerSec = 0;
    WORD nBlockAlign = 0;
    WORD wBitsPerSample = 0;
};

void AVIFileInit();
void AVIFileExit();
// Opens a WAV or AVI file for reading; AVIERR_FILEOPEN when it cannot be read,
// AVIERR_BADFORMAT when it is neither or its headers are cut or malformed.
HRESULT AVIFileOpenW(PAVIFILE* file, LPCWSTR path, UINT mode, void* handler);
ULONG AVIFileRelease(PAVIFILE file);
HRESULT AVIFileInfoW(PAVIFILE file, AVIFILEINFOW* info, LONG size);
// The index-th stream of the type (0: any type); AVIERR_NODATA when there is none.
HRESULT AVIFileGetStream(PAVIFILE file, PAVISTREAM* stream, DWORD type, LONG index);
ULONG AVIStreamRelease(PAVISTREAM stream);
HRESULT AVIStreamInfoW(PAVISTREAM stream, AVISTREAMINFOW* info, LONG size);
// With a null buffer, *size becomes the format's size. Otherwise copies at most *size bytes
// of the format and sets *size to the bytes copied.
HRESULT AVIStreamReadFormat(PAVISTREAM stream, LONG position, LPVOID format, LONG* size);
