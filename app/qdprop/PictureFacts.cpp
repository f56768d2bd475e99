/*
 * Loads the imaging library at run time, reads a picture's size, format and resolution into a
 * record, and makes the bitmap and image objects that a host holds. Reading goes through Open,
 * which resolves the path to a readable one and turns each failure it detects into a null pointer.
 * Callers test that one result before they use Imaging() themselves. An opened picture lives only
 * for the call that opened it, while HostPictureObjects owns its objects until they are replaced
 * or it is destroyed.
 */
#include "PictureFacts.h"

#include <memory>

#include "LibraryModule.h"
#include "platform/gdi/GdiPlus.h"
#include "platform/win32/DriveNamespace.h"
#include "siblings/hostkit/Hostkit.h"
#include "siblings/imaging/Dib.h"
#include "siblings/imaging/ImageOps.h"
#include "siblings/imaging/PIsm.h"

namespace {

// The imaging operations, from the imaging library loaded on first use: a run that reads no
// picture facts never starts the image library.
struct ImagingCalls {
    decltype(&ISM_OpenImage2ISM) open = nullptr;
    decltype(&ISM_GetImageWidthFromIsm) width = nullptr;
    decltype(&ISM_GetImageHeightFromIsm) height = nullptr;
    decltype(&ISM_GetImageTypeFromIsm) type = nullptr;
    decltype(&ISM_GetStatedResolutionFromIsm) statedResolution = nullptr;
    decltype(&ISM_CreateThumbnailFromISM) thumbnail = nullptr;
    decltype(&ISM_FioGetThumbnail) fileThumbnail = nullptr;
};

// Null when the imaging library cannot be loaded; every picture then counts as unreadable.
const ImagingCalls* Imaging() {
    // Static because the function pointers below are kept for later calls and need the library to
    // stay loaded.
    static LibraryModule module(QDPROP_PRIVATE_FOLDER "/libimgops.so");
    // The initialiser runs once, so a failed load is not tried again in the same process. One
    // missing symbol gives null for the whole table, so callers need not test single pointers.
    static const ImagingCalls* calls = [] () -> const ImagingCalls* {
        static ImagingCalls c;
        std::string error;
        if (!module.Load(&error) || !module.SymbolAs("ISM_OpenImage2ISM", c.open) ||
            !module.SymbolAs("ISM_GetImageWidthFromIsm", c.width) ||
            !module.SymbolAs("ISM_GetImageHeightFromIsm", c.height) ||
            !module.SymbolAs("ISM_GetImageTypeFromIsm", c.type) ||
            !module.SymbolAs("ISM_GetStatedResolutionFromIsm", c.statedResolution) ||
            !module.SymbolAs("ISM_CreateThumbnailFromISM", c.thumbnail) ||
            !module.SymbolAs("ISM_FioGetThumbnail", c.fileThumbnail)) {
            return nullptr;
        }
        return &c;
    }();
    return calls;
}

struct IsmDelete {
    void operator()(PIsm* ism) const { delete ism; }
};
using IsmPtr = std::unique_ptr<PIsm, IsmDelete>;

// The file the host reads for a document: the local copy of a server document.
std::wstring ReadablePath(const std::wstring& drivePath) {
    if (QDC_IsFileInServer(drivePath.c_str()) == 0) {
        return drivePath;
    }
    // Zeroed, so that a conversion that writes nothing leaves an empty path, which Open refuses.
    wchar_t local[kQdcBufferSize] = {};
    QDC_ServerFileNameToLocalFileName(drivePath.c_str(), local, 0);
    return local;
}

IsmPtr Open(const std::wstring& drivePath) {
    const ImagingCalls* imaging = Imaging();
    IsmPtr ism(new PIsm);
    const std::wstring path = ReadablePath(drivePath);
    // The null test must come first, because the open call goes through the table. On failure the
    // PIsm is freed by its unique_ptr.
    if (imaging == nullptr || path.empty() || !imaging->open(path.c_str(), ism.get(), 15, 0)) {
        return nullptr;
    }
    return ism;
}

}  // namespace

bool FillPictureFacts(const std::wstring& drivePath, FilePropRecord& record) {
    // Other kinds are turned away before the library is loaded. Nothing is written to the record
    // until Open has succeeded.
    if (record.nKind != kKindPicture && record.nKind != kKindDocument) {
        return false;
    }
    const IsmPtr ism = Open(drivePath);
    if (!ism) {
        return false;
    }
    // Open gives a result only when the library is loaded, so this pointer cannot be null here.
    const ImagingCalls& imaging = *Imaging();
    const int width = imaging.width(ism.get());
    const int height = imaging.height(ism.get());
    if (record.nKind == kKindDocument) {
        // A document the imaging library reads (a PDF) gets its preview from its first page.
        record.dwPictureWidth = static_cast<uint32_t>(width);
        record.dwPictureHeight = static_cast<uint32_t>(height);
        return true;
    }
    record.nWidth = width;
    record.nHeight = height;
    record.dwPictureWidth = static_cast<uint32_t>(width);
    record.dwPictureHeight = static_cast<uint32_t>(height);
    wchar_t type[kQdcBufferSize] = {};
    // Without a format name the record keeps its earlier strImageType, although the sizes above
    // are already replaced.
    if (imaging.type(ism.get(), type, kQdcBufferSize)) {
        record.strImageType = type;
    }
    // The call's result is not looked at, so these start at 0: a value it does not write is stored
    // as 0.
    int x = 0;
    int y = 0;
    imaging.statedResolution(ism.get(), &x, &y);
    record.nXPelsPerMeter = x;
    record.nYPelsPerMeter = y;
    return true;
}

HostPictureObjects::~HostPictureObjects() {
    // A handle held in both fields must be released only once.
    if (m_adopted != m_hDib) {
        ISM_DeleteDIB(m_adopted);
    }
    ISM_DeleteDIB(m_hDib);
    if (m_pImage != nullptr) {
        GdipDisposeImage(m_pImage);
    }
}

bool HostPictureObjects::MakeBitmap(const std::wstring& drivePath, std::string* error) {
    const IsmPtr ism = Open(drivePath);
    int width = 0;
    int height = 0;
    HDIB dib = nullptr;
    if (!ism || !Imaging()->thumbnail(ism.get(), &dib, &width, &height)) {
        *error = "cannot decode the picture for --host-bitmap: " + win32::Narrow(drivePath);
        return false;
    }
    // The old bitmap is released only when a new one exists, so a failed call keeps it. After a
    // second successful call, a handle taken earlier from Bitmap() must no longer be used.
    ISM_DeleteDIB(m_hDib);
    m_hDib = dib;
    return true;
}

// The reason is set before the work so that each early return carries it, and it is cleared at the
// end. The error pointer must therefore be valid even when the call succeeds.
bool HostPictureObjects::MakeImage(const std::wstring& drivePath, std::string* error) {
    *error = "cannot decode the picture for --host-image: " + win32::Narrow(drivePath);
    const IsmPtr ism = Open(drivePath);
    if (!ism) {
        return false;
    }
    const std::wstring path = ReadablePath(drivePath);
    const ImagingCalls& imaging = *Imaging();
    // Passing the picture's own width and height asks for it at full size. The pixels are then
    // taken from the PIsm itself, not from a returned handle.
    if (!imaging.fileThumbnail(ism.get(), path.c_str(), imaging.width(ism.get()),
                               imaging.height(ism.get()))) {
        return false;
    }
    const auto* dib = static_cast<const HDIB__*>(ism->GetDIB());
    GpImage* image = nullptr;
    if (GdipCreateBitmapFromScan0(dib->width, dib->height, dib->width * 3, PixelFormat24bppRGB,
                                  dib->bits.data(), &image) != Ok) {
        return false;
    }
    // Reached only with a new image in hand, so a failure above leaves the old one in place.
    if (m_pImage != nullptr) {
        GdipDisposeImage(m_pImage);
    }
    m_pImage = image;
    error->clear();
    return true;
}

void HostPictureObjects::Adopt(HDIB dib) {
    // Releasing a handle that is already in m_adopted and storing it again would keep a dead
    // bitmap; storing the one in m_hDib would give it two owners.
    if (dib == m_hDib || dib == m_adopted) {
        return;
    }
    ISM_DeleteDIB(m_adopted);
    m_adopted = dib;
}
