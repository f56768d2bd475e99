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

// The first block of the file last closed, and what tells that the file is still the same.
struct KeptBlock {
    bool valid = false;
    std::string path;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};
    size_t length = 0;
    std::array<uint8_t, FileByteSource::kBlockSize> bytes;
};

KeptBlock& Kept() {
    static KeptBlock kept;
    return kept;
}

bool SameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool IsKeptFile(const struct stat& st, const KeptBlock& kept) {
    return S_ISREG(st.st_mode) && st.st_dev == kept.device && st.st_ino == kept.inode &&
           st.st_size == kept.size && SameTime(st.st_mtim, kept.modified) &&
           SameTime(st.st_ctim, kept.changed);
}

// Never waits for a FIFO's writer. Reads of anything but a regular file stay bounded without a
// check of its own (which would cost a call on every open): the size fstat gives a FIFO or a
// device is 0, and only a regular file's first block is kept.
int OpenForReading(const std::string& path) {
    return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

}  // namespace

FileByteSource::~FileByteSource() {
    Close();
}

void FileByteSource::ForgetRecentBlock() {
    Kept().valid = false;
}

bool FileByteSource::Open(LPCWSTR path) {
    Close();
    if (!path) {
        return false;
    }
    const win32::DriveNamespace& drives = win32::DriveNamespace::Instance();
    std::optional<std::string> linuxPath = drives.AsWritten(path);
    if (!linuxPath) {
        return false;
    }
    m_nPosition = 0;
    m_nCalls = 0;
    KeptBlock& kept = Kept();
    if (kept.valid && kept.path == *linuxPath) {
        struct stat st {};
        ++m_nCalls;
        if (::stat(linuxPath->c_str(), &st) == 0 && IsKeptFile(st, kept)) {
            m_linuxPath = std::move(*linuxPath);
            m_bOpen = true;
            m_bFromKept = true;
            m_nFileSize = static_cast<uint64_t>(kept.size);
            Block& block = m_blocks[0];
            block.start = 0;
            block.length = kept.length;
            block.bytes = kept.bytes;
            block.lastUse = ++m_nUseClock;
            return true;
        }
    }
    m_fd = OpenForReading(*linuxPath);
    if (m_fd < 0 && (errno == ENOENT || errno == ENOTDIR)) {
        // Not as written: a component may differ in letter case only.
        linuxPath = drives.Resolve(path);
        if (linuxPath) {
            m_fd = OpenForReading(*linuxPath);
        }
    }
    if (m_fd < 0) {
        return false;
    }
    m_linuxPath = std::move(*linuxPath);
    m_bOpen = true;
    return true;
}

bool FileByteSource::EnsureOpen() {
    if (m_fd < 0 && m_bOpen) {
        m_fd = OpenForReading(m_linuxPath);
    }
    return m_fd >= 0;
}

void FileByteSource::KeepFirstBlock() {
    const auto first = std::find_if(m_blocks.begin(), m_blocks.end(),
                                    [](const Block& b) { return b.start == 0; });
    KeptBlock& kept = Kept();
    kept.valid = false;
    struct stat st {};
    if (first == m_blocks.end() || ::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        return;
    }
    kept.path = m_linuxPath;
    kept.device = st.st_dev;
    kept.inode = st.st_ino;
    kept.size = st.st_size;
    kept.modified = st.st_mtim;
    kept.changed = st.st_ctim;
    kept.length = first->length;
    kept.bytes = first->bytes;
    kept.valid = true;
}

void FileByteSource::Close() {
    if (m_fd >= 0) {
        if (!m_bFromKept) {
            KeepFirstBlock();
        }
        ::close(m_fd);
    }
    m_fd = -1;
    m_bOpen = false;
    m_bFromKept = false;
    m_linuxPath.clear();
    m_nFileSize.reset();
    m_pLast = nullptr;
    for (Block& block : m_blocks) {
        block.start = -1;
        block.length = 0;
    }
}

void FileByteSource::Seek(int64_t position) {
    m_nPosition = position;
}

bool FileByteSource::HasBytes(uint64_t count) {
    if (!m_bOpen || m_nPosition < 0 || m_nPosition > kMaxPosition) {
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
        if (!EnsureOpen() || ::fstat(m_fd, &st) != 0) {
            return false;
        }
        m_nFileSize = static_cast<uint64_t>(st.st_size);
    }
    return last < *m_nFileSize;
}

size_t FileByteSource::Read(void* buffer, size_t size) {
    if (!m_bOpen || m_nPosition < 0 || m_nPosition > kMaxPosition || size == 0) {
        return 0;
    }
    auto* out = static_cast<uint8_t*>(buffer);
    // Most reads of a walk fall in the block the previous one used.
    if (m_pLast != nullptr && m_nPosition >= m_pLast->start &&
        m_nPosition - m_pLast->start + static_cast<int64_t>(size) <=
            static_cast<int64_t>(m_pLast->length)) {
        std::memcpy(out, m_pLast->bytes.data() + (m_nPosition - m_pLast->start), size);
        m_pLast->lastUse = ++m_nUseClock;
        m_nPosition += static_cast<int64_t>(size);
        return size;
    }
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
    if (!EnsureOpen()) {
        return 0;
    }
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
            m_pLast = &block;
            return &block;
        }
    }
    if (m_nFileSize && static_cast<uint64_t>(position) >= *m_nFileSize) {
        return nullptr;
    }
    if (!EnsureOpen()) {
        return nullptr;
    }
    Block& block = m_blocks[0].lastUse <= m_blocks[1].lastUse ? m_blocks[0] : m_blocks[1];
    const int64_t start = position - position % kBlockAlign;
    ssize_t got = 0;
    do {
        ++m_nCalls;
        got = ::pread(m_fd, block.bytes.data(), kBlockSize, static_cast<off_t>(start));
    } while (got < 0 && errno == EINTR);
    if (m_pLast == &block) {
        m_pLast = nullptr;
    }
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
    m_pLast = &block;
    return &block;
}
