#include "qdprop/exif/FileByteSource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/win32/DriveNamespace.h"

namespace {

// Blocks start on this boundary, so a walk that steps back a little still finds its bytes.
constexpr int64_t kBlockAlign = 512;

}  // namespace

FileByteSource::~FileByteSource() {
    Close();
}

bool FileByteSource::Open(LPCWSTR path) {
    Close();
    if (!path) {
        return false;
    }
    const std::optional<std::string> linuxPath = win32::DriveNamespace::Instance().Resolve(path);
    if (!linuxPath) {
        return false;
    }
    m_fd = ::open(linuxPath->c_str(), O_RDONLY | O_CLOEXEC);
    if (m_fd < 0) {
        return false;
    }
    m_nPosition = 0;
    m_nCalls = 0;
    return true;
}

void FileByteSource::Close() {
    if (m_fd >= 0) {
        ::close(m_fd);
    }
    m_fd = -1;
    m_nFileSize.reset();
    for (Block& block : m_blocks) {
        block.start = -1;
        block.length = 0;
    }
}

void FileByteSource::Seek(int64_t position) {
    m_nPosition = position;
}

bool FileByteSource::HasBytes(uint64_t count) {
    if (m_fd < 0 || m_nPosition < 0 || m_nPosition > kMaxPosition) {
        return false;
    }
    if (count == 0) {
        return true;
    }
    const uint64_t last = static_cast<uint64_t>(m_nPosition) + count - 1;
    if (m_nFileSize) {
        return last < *m_nFileSize;
    }
    // The last byte in a block (loaded now if need be; usually the read that follows needs it
    // anyway) proves the rest; a block that is not there tells the size.
    if (last <= static_cast<uint64_t>(kMaxPosition) && BlockAt(static_cast<int64_t>(last))) {
        return true;
    }
    if (!m_nFileSize) {
        struct stat st {};
        ++m_nCalls;
        if (::fstat(m_fd, &st) != 0) {
            return false;
        }
        m_nFileSize = static_cast<uint64_t>(st.st_size);
    }
    return last < *m_nFileSize;
}

size_t FileByteSource::Read(void* buffer, size_t size) {
    if (m_fd < 0 || m_nPosition < 0 || m_nPosition > kMaxPosition || size == 0) {
        return 0;
    }
    auto* out = static_cast<uint8_t*>(buffer);
    size_t done = 0;
    if (size > kBlockSize) {
        done = ReadDirect(out, size);
    } else {
        while (done < size) {
            const int64_t at = m_nPosition + static_cast<int64_t>(done);
            const Block* block = BlockAt(at);
            if (!block) {
                break;
            }
            const size_t offset = static_cast<size_t>(at - block->start);
            const size_t count = std::min(size - done, block->length - offset);
            std::memcpy(out + done, block->bytes.data() + offset, count);
            done += count;
        }
    }
    m_nPosition += static_cast<int64_t>(done);
    return done;
}

size_t FileByteSource::ReadDirect(uint8_t* out, size_t size) {
    size_t done = 0;
    while (done < size) {
        ++m_nCalls;
        const ssize_t got = ::pread(m_fd, out + done, size - done,
                                    static_cast<off_t>(m_nPosition + static_cast<int64_t>(done)));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        done += static_cast<size_t>(got);
    }
    return done;
}

// The block that holds the byte at position, loading it into the block used least recently;
// nullptr at or beyond the end of the file or on a read error.
const FileByteSource::Block* FileByteSource::BlockAt(int64_t position) {
    for (Block& block : m_blocks) {
        if (block.start >= 0 && position >= block.start &&
            position < block.start + static_cast<int64_t>(block.length)) {
            block.lastUse = ++m_nUseClock;
            return &block;
        }
    }
    if (m_nFileSize && static_cast<uint64_t>(position) >= *m_nFileSize) {
        return nullptr;
    }
    Block& block = m_blocks[0].lastUse <= m_blocks[1].lastUse ? m_blocks[0] : m_blocks[1];
    const int64_t start = position - position % kBlockAlign;
    ssize_t got = 0;
    do {
        ++m_nCalls;
        got = ::pread(m_fd, block.bytes.data(), kBlockSize, static_cast<off_t>(start));
    } while (got < 0 && errno == EINTR);
    if (got < 0) {
        block.start = -1;
        block.length = 0;
        return nullptr;
    }
    block.start = start;
    block.length = static_cast<size_t>(got);
    block.lastUse = ++m_nUseClock;
    if (block.length < kBlockSize) {
        // A regular file only reads short at its end.
        m_nFileSize = static_cast<uint64_t>(start) + block.length;
    }
    if (position >= start + static_cast<int64_t>(block.length)) {
        return nullptr;
    }
    return &block;
}
