// The facts of a picture that the host reads from the file itself, through the imaging
// library, and the host's own objects of the picture that a run may hand to the library.
#pragma once

#include <string>

#include "qdprop/FilePropRecord.h"

// For a picture (nKind 0): width and height (stored, not turned by orientation tags) into
// nWidth, nHeight, dwPictureWidth and dwPictureHeight, the format's name into strImageType and
// the resolution the file states into nXPelsPerMeter and nYPelsPerMeter (0 when it states
// none). For another document that the imaging library reads (a PDF), only the size the
// preview is fitted from (dwPictureWidth, dwPictureHeight). A server document is read from its
// local copy. A file the imaging library cannot open leaves the record as it was; returns
// whether it could.
bool FillPictureFacts(const std::wstring& drivePath, FilePropRecord& record);

// The host's objects of the picture, made on request and released with this object. The
// bitmap is the host's thumbnail of the picture; the image the whole picture, decoded.
class HostPictureObjects {
public:
    HostPictureObjects() = default;
    HostPictureObjects(const HostPictureObjects&) = delete;
    HostPictureObjects& operator=(const HostPictureObjects&) = delete;
    ~HostPictureObjects();

    // False with a reason when the picture cannot be decoded.
    bool MakeBitmap(const std::wstring& drivePath, std::string* error);
    bool MakeImage(const std::wstring& drivePath, std::string* error);
    HDIB Bitmap() const { return m_hDib; }
    GpImage* Image() const { return m_pImage; }
    // The library may have put a bitmap of its own into the record; it is the host's too.
    void Adopt(HDIB dib);

private:
    HDIB m_hDib = nullptr;
    HDIB m_adopted = nullptr;
    GpImage* m_pImage = nullptr;
};
