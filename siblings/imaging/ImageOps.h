// The imaging operations on image objects (PIsm) and bitmaps (Dib.h). A file is a picture when
// its first bytes are those of JPEG, PNG, TIFF, GIF, WebP, HEIF/AVIF or PDF (ImageFormat.h); any
// other file fails at once, read no further than its head. Opening a picture reads its header
// only (PictureSize.h); the calls that need pixels (thumbnails, rescaling) go to the picture
// decoders, loaded on the first such call (Decoders.h), and fail when they cannot be loaded. Paths are drive paths ("C:\Docs\a.jpg") or Linux paths; any other path
// fails. Pictures keep the size stored in the file: no turning by orientation tags. A
// multi-page file gives its first page; a grey, bilevel or CMYK picture comes back in 24-bit
// colour, transparency flattened onto white. Every call fails (returns FALSE or 0) for null
// arguments, a file that cannot be read or decoded, or sizes that are not positive; a failed
// call leaves its out-arguments as they were. The operations have C names, as a host that
// loads the library at run time finds them.
#pragma once

#include "PIsm.h"
#include "platform/afx/String.h"
#include "platform/win32/WinTypes.h"

class CDC;

extern "C" {

// Opens the picture into the object, reading only its header (size, format and stated
// resolution; a HEIF or PDF file's size comes from its decoder). `flags` and `reserved` are
// accepted for the callers' shapes and have no effect.
BOOL ISM_OpenImage2ISM(LPCWSTR path, PIsm* ism, int flags, int reserved);
// The opened picture's stored width and height in pixels; 0 when nothing is open.
int ISM_GetImageWidthFromIsm(PIsm* ism);
int ISM_GetImageHeightFromIsm(PIsm* ism);
// The opened picture's format as a text ("JPEG Image", "TIFF Image", "PDF Document", ...),
// written into the buffer (cut to size - 1 characters); FALSE when nothing is open.
BOOL ISM_GetImageTypeFromIsm(PIsm* ism, LPWSTR buffer, int size);

// A new bitmap of the opened picture, scaled down to fit kIsmThumbnailBox on each side (never
// enlarged), into *dib, which the caller then owns and releases with ISM_DeleteDIB. *width and
// *height receive the picture's stored size.
constexpr int kIsmThumbnailBox = 256;
BOOL ISM_CreateThumbnailFromISM(PIsm* ism, HDIB* dib, int* width, int* height);

// Makes a thumbnail of exactly width x height of the picture at `path` into the object, which
// owns it (GetDIB returns it). A large JPEG is decoded at reduced size and other pictures are
// streamed, so the whole picture is never held in memory.
BOOL ISM_FioGetThumbnail(PIsm* ism, CString path, int width, int height);

// A new bitmap of *source scaled to *width x *height into *target, which the caller then owns
// and releases with ISM_DeleteDIB; what *target held before is not released.
BOOL ISM_RescaleFromDIB2DIB(HDIB* source, HDIB* target, int* width, int* height);

// Draws *dib scaled into `rect` of the device context. The numbers and the window are accepted
// for the callers' shapes and have no effect.
BOOL ISM_DrawDib(CDC* dc, HDIB* dib, int x, int y, HWND window, RECT rect, int mode);

// The resolution the picture file itself states, in pixels per metre; FALSE (and both left
// as they were) when it states none (see StatedResolution.h).
BOOL ISM_GetStatedResolution(LPCWSTR path, int* xPelsPerMeter, int* yPelsPerMeter);
// The same of the picture opened into the object, read when it was opened: no second read.
BOOL ISM_GetStatedResolutionFromIsm(PIsm* ism, int* xPelsPerMeter, int* yPelsPerMeter);

// Why the picture decoders could not be loaded (the loader's own words), written into the
// buffer (cut to size - 1 characters); FALSE while they loaded or were never needed. A
// thumbnail or rescale that failed for that reason is no fault of the picture.
BOOL ISM_GetDecoderProblem(LPWSTR buffer, int size);

}  // extern "C"
