// The picture decoders: libimgdecode.so, the one module of the imaging library that links the
// image library (libvips) and its plug-ins. The imaging operations load it on the first call
// that needs pixels (DecoderModule.h), so a process that only reads pictures' headers, or shows
// no picture at all, never starts the image library. The calls take a Linux path and the format
// the file's first bytes named (ImageFormat.h); a file whose head no longer matches fails.
#pragma once

#include "Dib.h"
#include "ImageFormat.h"
#include "platform/win32/WinTypes.h"

extern "C" {

// The picture's stored size, as its decoder reads it; FALSE (both left as they were) when it
// cannot be read.
BOOL ImgDecodeSize(const char* path, ImageFormat format, int* width, int* height);
// A new bitmap of the picture, exactly width x height, or with `fitInto` fitted into that box
// in the picture's proportions and never enlarged; the caller owns it (ISM_DeleteDIB). Null
// on failure.
HDIB ImgDecodeThumbnail(const char* path, ImageFormat format, int width, int height, BOOL fitInto);
// A new bitmap of `source` scaled to width x height; the caller owns it. Null on failure.
HDIB ImgDecodeRescale(HDIB source, int width, int height);

}  // extern "C"
