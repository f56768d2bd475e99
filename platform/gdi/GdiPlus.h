// The host's drawing library for pictures it already decoded: an image object (GpImage) and a
// graphics object over a device context that draws it. The host makes and disposes of images
// and starts the library; a plug-in only draws them. Drawing records the image with its
// rectangle on the device context's window, like any bitmap.
#pragma once

#include "platform/win32/WinTypes.h"

enum GpStatus { Ok = 0, GenericError = 1, InvalidParameter = 2, OutOfMemory = 3 };
using REAL = float;
using PixelFormat = INT;
// Rows of red, green, blue bytes.
constexpr PixelFormat PixelFormat24bppRGB = 0x00021808;

struct GpGraphics;

// An image of width x height from `scan0` (rows `stride` bytes apart), copied. Sizes must be
// positive, the stride at least width * 3.
GpStatus GdipCreateBitmapFromScan0(INT width, INT height, INT stride, PixelFormat format,
                                   const BYTE* scan0, GpImage** image);
GpStatus GdipDisposeImage(GpImage* image);
GpStatus GdipGetImageWidth(GpImage* image, UINT* width);
GpStatus GdipGetImageHeight(GpImage* image, UINT* height);

// A graphics object drawing into the device context, which must outlive it.
GpStatus GdipCreateFromHDC(HDC dc, GpGraphics** graphics);
GpStatus GdipDeleteGraphics(GpGraphics* graphics);
// Draws the whole image scaled into the rectangle (rounded to whole pixels).
GpStatus GdipDrawImageRect(GpGraphics* graphics, GpImage* image, REAL x, REAL y, REAL width,
                           REAL height);
