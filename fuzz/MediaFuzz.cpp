// The readers of other outside files, over arbitrary bytes: the wave format of a sound file
// (read through a file, as the Information page opens it) and what a picture's header states:
// its resolution and, as the format its first bytes name, its size.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32/AviFile.h"
#include "platform/win32/DriveNamespace.h"
#include "siblings/imaging/PictureSize.h"
#include "siblings/imaging/StatedResolution.h"

namespace {

// One memory file for every input, rewritten each time.
int MemoryFile() {
    static const int fd = memfd_create("media-fuzz", 0);
    return fd;
}

void ReadWaveFormat(const uint8_t* data, size_t size) {
    const int fd = MemoryFile();
    if (fd < 0 || ftruncate(fd, 0) != 0 ||
        (size > 0 && pwrite(fd, data, size, 0) != static_cast<ssize_t>(size))) {
        return;
    }
    const std::wstring path = win32::Widen("/proc/self/fd/" + std::to_string(fd));
    AVIFileInit();
    PAVIFILE file = nullptr;
    if (AVIFileOpenW(&file, path.c_str(), OF_READ | OF_SHARE_DENY_WRITE, nullptr) == AVIERR_OK) {
        AVIFILEINFOW info;
        AVIFileInfoW(file, &info, sizeof info);
        PAVISTREAM stream = nullptr;
        if (AVIFileGetStream(file, &stream, streamtypeAUDIO, 0) == AVIERR_OK) {
            AVISTREAMINFOW streamInfo;
            AVIStreamInfoW(stream, &streamInfo, sizeof streamInfo);
            LONG formatSize = 0;
            AVIStreamReadFormat(stream, 0, nullptr, &formatSize);
            if (formatSize > 0 && formatSize <= (1 << 20)) {
                std::vector<uint8_t> format(static_cast<size_t>(formatSize));
                AVIStreamReadFormat(stream, 0, format.data(), &formatSize);
            }
            AVIStreamRelease(stream);
        }
        AVIFileRelease(file);
    }
    AVIFileExit();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StatedResolutionOfBytes({data, size});
    if (const auto format = ImageFormatOf({data, std::min(size, kImageFormatHeadSize)})) {
        PictureSizeOf(*format, BytesReader({data, size}));
    }
    ReadWaveFormat(data, size);
    return 0;
}
