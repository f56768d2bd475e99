/*
 * Parses the RIFF headers of WAV and AVI files into in-memory handles. AVIFileOpenW resolves the
 * path, checks the 12-byte RIFF header and hands the file to the WAV or AVI reader according to
 * its form type. Both readers walk chunk lists through a bounds-checked file wrapper and fill a
 * list of streams. The descriptor is closed before the open call returns, so the later info,
 * stream and format calls work from memory alone. Callers own the file and stream handles they
 * receive and release each separately.
 */
#include "AviFile.h"
#include "RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DriveNamespace.h"

// Holds its data by value with no link back to the file handle, which is what lets a copy outlive
// the file.
struct AviStreamHandle {
    AVISTREAMINFOW info;
    std::vector<BYTE> format;
};

struct AviFileHandle {
    AVIFILEINFOW info;
    std::vector<AviStreamHandle> streams;
};

namespace {

constexpr DWORD kRiff = mmioFOURCC('R', 'I', 'F', 'F');
constexpr DWORD kWave = mmioFOURCC('W', 'A', 'V', 'E');
constexpr DWORD kAvi = mmioFOURCC('A', 'V', 'I', ' ');
constexpr DWORD kList = mmioFOURCC('L', 'I', 'S', 'T');
constexpr DWORD kFmt = mmioFOURCC('f', 'm', 't', ' ');
constexpr DWORD kHdrl = mmioFOURCC('h', 'd', 'r', 'l');
constexpr DWORD kStrl = mmioFOURCC('s', 't', 'r', 'l');
constexpr DWORD kStrh = mmioFOURCC('s', 't', 'r', 'h');
constexpr DWORD kStrf = mmioFOURCC('s', 't', 'r', 'f');
constexpr size_t kChunkHeader = 8;
// No format or stream header of a sound file comes near this; larger ones are corrupt.
constexpr uint32_t kMaxHeaderChunk = 1 << 20;
constexpr size_t kMaxStreams = 64;
// Header lists of real files hold a handful of chunks; walking stops after this many.
constexpr size_t kMaxChunks = 4096;
constexpr size_t kStrhTypeSize = 4;
constexpr size_t kStrhFieldsSize = 48;  // fccType .. dwSampleSize, as far as we read

// Reads only within the file's real size.
class BoundedFile {
public:
    // If the size cannot be determined the descriptor is closed again, so IsOpen() also means that
    // m_size is valid.
    explicit BoundedFile(const std::string& path) : m_fd(win32::OpenRegularFile(path)) {
        struct stat st {};
        if (m_fd >= 0 && fstat(m_fd, &st) == 0) {
            m_size = static_cast<uint64_t>(st.st_size);
        } else if (m_fd >= 0) {
            close(m_fd);
            m_fd = -1;
        }
    }
    ~BoundedFile() {
        if (m_fd >= 0) {
            close(m_fd);
        }
    }
    // A copy would close the same descriptor twice.
    BoundedFile(const BoundedFile&) = delete;
    BoundedFile& operator=(const BoundedFile&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    uint64_t Size() const { return m_size; }
    bool Read(uint64_t offset, void* out, size_t n) const {
        // Written as a subtraction because offset + n could wrap. With a size of 100, offset 96
        // and n 8, 8 > 4 refuses the read.
        if (offset > m_size || n > m_size - offset) {
            return false;
        }
        auto* p = static_cast<char*>(out);
        // pread may deliver fewer bytes than asked for. Zero here means the file has shrunk since
        // it was opened; the read then fails, with the buffer possibly part filled.
        while (n > 0) {
            const ssize_t got = pread(m_fd, p, n, static_cast<off_t>(offset));
            if (got <= 0) {
                return false;
            }
            p += got;
            offset += static_cast<uint64_t>(got);
            n -= static_cast<size_t>(got);
        }
        return true;
    }
    std::optional<uint32_t> U32(uint64_t offset) const {
        BYTE b[4];
        if (!Read(offset, b, 4)) {
            return std::nullopt;
        }
        return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
               (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
    }

private:
    int m_fd;
    uint64_t m_size = 0;
};

struct Chunk {
    DWORD id;
    uint64_t data;  // offset of the chunk's data
    uint32_t size;
};

// The chunks between begin and end, in order; stops at the first header that does not fit.
// A chunk whose data runs past the end is listed with its declared size: callers that read
// its data find out, and callers that only skip it do not care.
std::vector<Chunk> ChunksIn(const BoundedFile& file, uint64_t begin, uint64_t end) {
    std::vector<Chunk> chunks;
    uint64_t at = begin;
    while (at + kChunkHeader <= end && chunks.size() < kMaxChunks) {
        const auto id = file.U32(at);
        const auto size = file.U32(at + 4);
        if (!id || !size) {
            break;
        }
        chunks.push_back({*id, at + kChunkHeader, *size});
        // RIFF pads odd-sized data to an even length, and the padding byte is not counted in the
        // size. A chunk at 12 with size 5 puts the next one at 12 + 8 + 5 + 1 = 26.
        at += kChunkHeader + *size + (*size & 1);
    }
    return chunks;
}

std::optional<std::vector<BYTE>> ChunkData(const BoundedFile& file, const Chunk& c, uint64_t end) {
    // Checked before the allocation, so a corrupt size cannot request gigabytes. An empty chunk is
    // valid and gives an empty vector.
    if (c.size > kMaxHeaderChunk || c.data + c.size > end) {
        return std::nullopt;
    }
    std::vector<BYTE> data(c.size);
    if (!file.Read(c.data, data.data(), data.size())) {
        return std::nullopt;
    }
    return data;
}

// Does no bounds check: the caller must ensure that b holds at least at + 4 bytes.
DWORD LittleU32(const std::vector<BYTE>& b, size_t at) {
    return static_cast<DWORD>(b[at]) | (static_cast<DWORD>(b[at + 1]) << 8) |
           (static_cast<DWORD>(b[at + 2]) << 16) | (static_cast<DWORD>(b[at + 3]) << 24);
}
WORD LittleU16(const std::vector<BYTE>& b, size_t at) {
    return static_cast<WORD>(b[at] | (b[at + 1] << 8));
}

// A WAV file: its one audio stream is described by the "fmt " chunk.
bool ReadWave(const BoundedFile& file, uint64_t end, AviFileHandle* out) {
    // Chunks start at 12, after the RIFF id, the size and the form type.
    for (const Chunk& c : ChunksIn(file, 12, end)) {
        if (c.id != kFmt) {
            continue;
        }
        auto format = ChunkData(file, c, end);
        // The structure is 16 bytes long, which covers the fixed offsets read below. The first
        // "fmt " chunk decides: if it is too short or cut off, no later one is tried.
        if (!format || format->size() < sizeof(PCMWAVEFORMAT)) {
            return false;
        }
        AviStreamHandle stream;
        stream.info.fccType = streamtypeAUDIO;
        stream.info.dwRate = LittleU32(*format, 4);
        stream.info.dwScale = std::max<DWORD>(1, LittleU16(*format, 12));
        stream.info.dwSampleSize = LittleU16(*format, 12);
        stream.format = std::move(*format);
        out->info.dwStreams = 1;
        out->streams.push_back(std::move(stream));
        return true;
    }
    return false;
}

// An AVI file: one "strl" list per stream inside the "hdrl" list.
bool ReadAvi(const BoundedFile& file, uint64_t end, AviFileHandle* out) {
    for (const Chunk& c : ChunksIn(file, 12, end)) {
        // A list's data begins with its four-byte type, hence the minimum size here and the + 4
        // where its children are walked. A type that cannot be read compares unequal and the chunk
        // is skipped.
        if (c.id != kList || c.size < 4 || file.U32(c.data) != kHdrl) {
            continue;
        }
        // Each nested list is clamped to its parent's end, so an inflated size cannot make the
        // walk take in chunks that lie outside the parent.
        const uint64_t hdrlEnd = std::min<uint64_t>(end, c.data + c.size);
        for (const Chunk& s : ChunksIn(file, c.data + 4, hdrlEnd)) {
            if (s.id != kList || s.size < 4 || file.U32(s.data) != kStrl) {
                continue;
            }
            // One list beyond the limit rejects the whole file instead of dropping the extra
            // streams.
            if (out->streams.size() == kMaxStreams) {
                return false;
            }
            const uint64_t strlEnd = std::min<uint64_t>(hdrlEnd, s.data + s.size);
            AviStreamHandle stream;
            bool hasHeader = false;
            for (const Chunk& part : ChunksIn(file, s.data + 4, strlEnd)) {
                // Every chunk in the list is loaded, even of a kind not used below, so any that is
                // cut off or oversized fails the open.
                auto data = ChunkData(file, part, strlEnd);
                if (!data) {
                    return false;
                }
                if (part.id == kStrh && data->size() >= kStrhTypeSize) {
                    std::vector<BYTE> fields = *data;
                    // Short headers are padded with zeros so that the fixed offsets below stay in
                    // range: a 32-byte header gives a dwLength of 0. Longer ones keep their size.
                    fields.resize(std::max(fields.size(), kStrhFieldsSize), 0);
                    stream.info.fccType = LittleU32(fields, 0);
                    stream.info.fccHandler = LittleU32(fields, 4);
                    stream.info.dwFlags = LittleU32(fields, 8);
                    stream.info.dwScale = LittleU32(fields, 20);
                    stream.info.dwRate = LittleU32(fields, 24);
                    stream.info.dwStart = LittleU32(fields, 28);
                    stream.info.dwLength = LittleU32(fields, 32);
                    stream.info.dwSuggestedBufferSize = LittleU32(fields, 36);
                    stream.info.dwQuality = LittleU32(fields, 40);
                    stream.info.dwSampleSize = LittleU32(fields, 44);
                    hasHeader = true;
                } else if (part.id == kStrf) {
                    stream.format = std::move(*data);
                }
            }
            // A format without a stream header is dropped, so stream indexes count only streams
            // that have one.
            if (hasHeader) {
                out->streams.push_back(std::move(stream));
            }
        }
        // Only the first "hdrl" list is used. It may yield no streams: the file still opens, and
        // AVIFileGetStream then reports AVIERR_NODATA.
        out->info.dwStreams = static_cast<DWORD>(out->streams.size());
        return true;
    }
    return false;
}

}  // namespace

// Nothing here keeps library-wide state, so there is nothing to set up or tear down.
void AVIFileInit() {}
void AVIFileExit() {}

// The mode and handler arguments are ignored. Once the pointer check has passed, every failure
// leaves *file null; on success the caller owns the handle.
HRESULT AVIFileOpenW(PAVIFILE* file, LPCWSTR path, UINT, void*) {
    if (file == nullptr) {
        return E_INVALIDARG;
    }
    *file = nullptr;
    const auto real =
        path != nullptr ? win32::DriveNamespace::Instance().Resolve(path) : std::nullopt;
    if (!real) {
        return AVIERR_FILEOPEN;
    }
    BoundedFile in(*real);
    if (!in.IsOpen()) {
        return AVIERR_FILEOPEN;
    }
    const auto riff = in.U32(0);
    const auto riffSize = in.U32(4);
    const auto form = in.U32(8);
    // A file shorter than 12 bytes ends up here too, because one of the three reads comes back
    // empty.
    if (!riff || !riffSize || !form || *riff != kRiff) {
        return AVIERR_BADFORMAT;
    }
    // The RIFF size may claim more than the file holds; the file's real size bounds it.
    const uint64_t end = std::min<uint64_t>(in.Size(), kChunkHeader + uint64_t{*riffSize});
    auto handle = std::make_unique<AviFileHandle>();
    const bool ok = *form == kWave  ? ReadWave(in, end, handle.get())
                    : *form == kAvi ? ReadAvi(in, end, handle.get())
                                    : false;
    if (!ok) {
        return AVIERR_BADFORMAT;
    }
    *file = handle.release();
    return AVIERR_OK;
}

// There is no reference count: the first release destroys the handle, so call it once per open.
// Null is accepted.
ULONG AVIFileRelease(PAVIFILE file) {
    delete file;
    return 0;
}

// The caller's buffer must hold the whole structure; a smaller size is refused, not partly filled.
HRESULT AVIFileInfoW(PAVIFILE file, AVIFILEINFOW* info, LONG size) {
    if (file == nullptr || info == nullptr || size < static_cast<LONG>(sizeof(AVIFILEINFOW))) {
        return E_INVALIDARG;
    }
    *info = file->info;
    return AVIERR_OK;
}

// Hands out a new copy that the caller must release, even when the same stream is asked for twice.
HRESULT AVIFileGetStream(PAVIFILE file, PAVISTREAM* stream, DWORD type, LONG index) {
    if (file == nullptr || stream == nullptr) {
        return E_INVALIDARG;
    }
    *stream = nullptr;
    LONG seen = 0;
    for (const AviStreamHandle& s : file->streams) {
        if (type != 0 && s.info.fccType != type) {
            continue;
        }
        // The index counts matching streams only. With video, audio, audio in the file, audio
        // index 1 is the third stream. A negative index never matches.
        if (seen++ == index) {
            *stream = new AviStreamHandle(s);
            return AVIERR_OK;
        }
    }
    return AVIERR_NODATA;
}

ULONG AVIStreamRelease(PAVISTREAM stream) {
    delete stream;
    return 0;
}

HRESULT AVIStreamInfoW(PAVISTREAM stream, AVISTREAMINFOW* info, LONG size) {
    if (stream == nullptr || info == nullptr || size < static_cast<LONG>(sizeof(AVISTREAMINFOW))) {
        return E_INVALIDARG;
    }
    *info = stream->info;
    return AVIERR_OK;
}

HRESULT AVIStreamReadFormat(PAVISTREAM stream, LONG, LPVOID format, LONG* size) {
    if (stream == nullptr || size == nullptr) {
        return E_INVALIDARG;
    }
    // Comes before the size query, so a stream without a format answers AVIERR_NODATA there too
    // and *size is left alone.
    if (stream->format.empty()) {
        return AVIERR_NODATA;
    }
    if (format == nullptr) {
        *size = static_cast<LONG>(stream->format.size());
        return AVIERR_OK;
    }
    // A negative size cast to size_t would become huge, and the copy below would then write the
    // full format into the buffer.
    if (*size < 0) {
        return E_INVALIDARG;
    }
    // A short buffer is not an error: for an 18-byte format and *size 16, 16 bytes are copied and
    // the call succeeds. Query the size first to get everything.
    const size_t n = std::min(stream->format.size(), static_cast<size_t>(*size));
    std::memcpy(format, stream->format.data(), n);
    *size = static_cast<LONG>(n);
    return AVIERR_OK;
}
