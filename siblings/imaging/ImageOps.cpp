/*
 * Implements the C calls on image objects and bitmaps. A path is first resolved to a Linux path
 * and the file's head matched against the known signatures; only a match goes on to the header
 * readers or the decoders. Opening stores path, size, type and stated resolution in the object,
 * and the query calls answer from there, while a thumbnail of the opened picture reads the file
 * again by its stored path. Out-arguments are written after the last point where a call can fail.
 */
#include "ImageOps.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <span>
#include <string>

#include "DecoderModule.h"
#include "Dib.h"
#include "ImageFormat.h"
#include "PictureSize.h"
#include "StatedResolution.h"
#include "platform/gdi/DC.h"
#include "platform/win32/DriveNamespace.h"

namespace {

// The largest side asked of a thumbnail or a rescale: far beyond any preview, small enough
// that no size or byte count can overflow.
constexpr int kMaxSide = 16384;

std::optional<std::string> LinuxPath(LPCWSTR path) {
    if (path == nullptr || *path == 0) {
        return std::nullopt;
    }
    return win32::DriveNamespace::Instance().Resolve(path);
}

// A picture file opened once: its format, told from its first bytes, and what its header says.
// A file that is no picture is read no further than its head.
class PictureFile {
public:
    explicit PictureFile(const std::string& path) {
        // Non-blocking, so that a FIFO does not hang the open; its head then cannot be read.
        m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (m_fd < 0) {
            return;
        }
        uint8_t head[kImageFormatHeadSize];
        // An error (-1) or an empty file (0) leaves the format unset, which the callers treat as
        // no picture. A short file is judged on the bytes it has.
        const ssize_t got = ::pread(m_fd, head, sizeof head, 0);
        if (got > 0) {
            m_format = ImageFormatOf(std::span<const uint8_t>(head, static_cast<size_t>(got)));
        }
    }
    ~PictureFile() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    // A copy would hold the same descriptor, and both destructors would close it.
    PictureFile(const PictureFile&) = delete;
    PictureFile& operator=(const PictureFile&) = delete;

    // nullopt for a file that cannot be opened or is no picture.
    std::optional<ImageFormat> Format() const { return m_format; }

    // The stored size from the header; nullopt when the header does not tell it.
    std::optional<PictureSize> HeaderSize() const {
        return m_format ? PictureSizeOf(*m_format, Reader()) : std::nullopt;
    }
    std::optional<PelsPerMeter> StatedResolution() const {
        return m_format ? ::StatedResolution(Reader()) : std::nullopt;
    }

private:
    ReadAt Reader() const {
        // The reader carries only the descriptor number, so it must not be used after this object
        // is destroyed and the file closed. Reading by offset leaves no shared file position to
        // keep in step.
        const int fd = m_fd;
        return [fd](uint64_t offset, uint8_t* out, size_t count) -> size_t {
            const ssize_t got = ::pread(fd, out, count, static_cast<off_t>(offset));
            return got > 0 ? static_cast<size_t>(got) : 0;
        };
    }

    int m_fd = -1;
    std::optional<ImageFormat> m_format;
};

// The stored size: from the header where it tells it, else from the picture's decoder.
std::optional<PictureSize> SizeOf(const std::string& path, const PictureFile& file) {
    // The file must have a format, as it is dereferenced below. HEIF and PDF always go on to the
    // decoder; so does BigTIFF, whose signature is recognised but whose version number 43 the TIFF
    // header reader turns down.
    if (std::optional<PictureSize> size = file.HeaderSize()) {
        return size;
    }
    const DecoderModule::Calls* decoders = DecoderModule::Get();
    PictureSize size;
    if (decoders == nullptr || !decoders->size(path.c_str(), *file.Format(), &size.width, &size.height) ||
        size.width <= 0 || size.height <= 0) {
        return std::nullopt;
    }
    return size;
}

// A new bitmap of the picture at `path`; the decoders are loaded only for a picture.
HDIB Thumbnail(const std::string& path, int width, int height, BOOL fitInto) {
    // The temporary closes the file at the end of this statement; the decoder is given the path,
    // not this descriptor.
    const std::optional<ImageFormat> format = PictureFile(path).Format();
    if (!format) {
        return nullptr;
    }
    const DecoderModule::Calls* decoders = DecoderModule::Get();
    return decoders != nullptr ? decoders->thumbnail(path.c_str(), *format, width, height, fitInto) : nullptr;
}

// `text` into the buffer, cut to size - 1 characters.
void CopyText(const std::wstring& text, LPWSTR buffer, int size) {
    // Needs size of at least 1, which the callers check: with 0, size - 1 would turn into a huge
    // count. "JPEG Image" with size 5 becomes "JPEG" and the terminating zero.
    const size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
    std::wmemcpy(buffer, text.data(), n);
    buffer[n] = 0;
}

// The largest size let through, 16384 x 16384, is 2^28 pixels, exactly the limit ISM_CreateDIB
// still accepts.
bool ValidSize(int width, int height) {
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide;
}

// The byte count must match the sides, 18 bytes for 2 x 3 pixels, because drawing passes on a bare
// pointer with the sides and no length.
bool ValidDib(HDIB dib) {
    return dib != nullptr && dib->bitCount == 24 && dib->width > 0 && dib->height > 0 &&
           dib->bits.size() == static_cast<size_t>(dib->width) * static_cast<size_t>(dib->height) * 3;
}

}  // namespace

BOOL ISM_OpenImage2ISM(LPCWSTR path, PIsm* ism, int, int) {
    const std::optional<std::string> file = LinuxPath(path);
    if (ism == nullptr || !file) {
        return FALSE;
    }
    // Kept open for the whole call, so that the format, header size and resolution come from one
    // opened file.
    const PictureFile picture(*file);
    if (!picture.Format()) {
        return FALSE;
    }
    const std::optional<PictureSize> size = SizeOf(*file, picture);
    if (!size) {
        return FALSE;
    }
    ism->SetSource(*file, size->width, size->height, ImageFormatName(*picture.Format()));
    // Set even when the file states none, so that an object opened a second time does not keep the
    // earlier picture's resolution. The bitmap it holds is not touched by opening.
    ism->SetStatedResolution(picture.StatedResolution());
    return TRUE;
}

int ISM_GetImageWidthFromIsm(PIsm* ism) { return ism != nullptr && ism->IsOpen() ? ism->Width() : 0; }

int ISM_GetImageHeightFromIsm(PIsm* ism) {
    return ism != nullptr && ism->IsOpen() ? ism->Height() : 0;
}

BOOL ISM_GetImageTypeFromIsm(PIsm* ism, LPWSTR buffer, int size) {
    if (ism == nullptr || !ism->IsOpen() || buffer == nullptr || size <= 0) {
        return FALSE;
    }
    CopyText(ism->Type(), buffer, size);
    return TRUE;
}

BOOL ISM_CreateThumbnailFromISM(PIsm* ism, HDIB* dib, int* width, int* height) {
    if (ism == nullptr || !ism->IsOpen() || dib == nullptr || width == nullptr || height == nullptr) {
        return FALSE;
    }
    // The box limits the bitmap only: for a 4000 x 3000 picture the sides returned below are still
    // 4000 and 3000.
    HDIB made = Thumbnail(ism->SourcePath(), kIsmThumbnailBox, kIsmThumbnailBox, TRUE);
    if (made == nullptr) {
        return FALSE;
    }
    *dib = made;
    *width = ism->Width();
    *height = ism->Height();
    return TRUE;
}

BOOL ISM_FioGetThumbnail(PIsm* ism, CString path, int width, int height) {
    const std::optional<std::string> file = LinuxPath(path);
    if (ism == nullptr || !file || !ValidSize(width, height)) {
        return FALSE;
    }
    HDIB made = Thumbnail(*file, width, height, FALSE);
    if (made == nullptr) {
        return FALSE;
    }
    // The object frees its former bitmap here, so a handle taken earlier from GetDIB must no
    // longer be used. When decoding fails, this is not reached and the former bitmap stays.
    ism->SetDIB(made);
    return TRUE;
}

BOOL ISM_RescaleFromDIB2DIB(HDIB* source, HDIB* target, int* width, int* height) {
    // Each pointer is tested before it is followed. Source and target may be the same variable,
    // but its old handle is then overwritten without being released, so the caller needs another
    // copy to free it.
    if (source == nullptr || !ValidDib(*source) || target == nullptr || width == nullptr ||
        height == nullptr || !ValidSize(*width, *height)) {
        return FALSE;
    }
    const DecoderModule::Calls* decoders = DecoderModule::Get();
    HDIB made = decoders != nullptr ? decoders->rescale(*source, *width, *height) : nullptr;
    if (made == nullptr) {
        return FALSE;
    }
    *target = made;
    return TRUE;
}

BOOL ISM_DrawDib(CDC* dc, HDIB* dib, int, int, HWND, RECT rect, int) {
    if (dc == nullptr || dib == nullptr || !ValidDib(*dib)) {
        return FALSE;
    }
    const HDIB d = *dib;
    BITMAPINFOHEADER info;
    info.biWidth = d->width;
    info.biHeight = d->height;
    return StretchDIBits(dc->m_hDC, rect.left, rect.top, rect.right - rect.left,
                         rect.bottom - rect.top, 0, 0, d->width, d->height, d->bits.data(), &info,
                         DIB_RGB_COLORS, SRCCOPY) != 0;
}

BOOL ISM_GetStatedResolution(LPCWSTR path, int* xPelsPerMeter, int* yPelsPerMeter) {
    const std::optional<std::string> file = LinuxPath(path);
    if (!file || xPelsPerMeter == nullptr || yPelsPerMeter == nullptr) {
        return FALSE;
    }
    // Reads the header only, without asking for the size, so this never loads the decoders.
    const std::optional<PelsPerMeter> stated = PictureFile(*file).StatedResolution();
    if (!stated) {
        return FALSE;
    }
    *xPelsPerMeter = stated->x;
    *yPelsPerMeter = stated->y;
    return TRUE;
}

BOOL ISM_GetStatedResolutionFromIsm(PIsm* ism, int* xPelsPerMeter, int* yPelsPerMeter) {
    // The stated resolution is optional even for an open picture and must be present before it is
    // dereferenced below.
    if (ism == nullptr || !ism->IsOpen() || !ism->StatedResolution() || xPelsPerMeter == nullptr ||
        yPelsPerMeter == nullptr) {
        return FALSE;
    }
    *xPelsPerMeter = ism->StatedResolution()->x;
    *yPelsPerMeter = ism->StatedResolution()->y;
    return TRUE;
}

BOOL ISM_GetDecoderProblem(LPWSTR buffer, int size) {
    // Asking does not load the decoders, so the text is empty until some other call has needed
    // them.
    const std::wstring problem = DecoderModule::Problem();
    if (problem.empty() || buffer == nullptr || size <= 0) {
        return FALSE;
    }
    CopyText(problem, buffer, size);
    return TRUE;
}
