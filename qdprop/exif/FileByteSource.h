// A ByteSource over a file, opened read-only through the drive namespace (drive paths and Linux
// paths alike). Reads are served from two small blocks of the file, loaded with pread as they
// are needed, so the many small reads of an Exif walk cost a few system calls; the file is never
// loaded whole. A read larger than a block goes straight to the file.
//
// A path is opened as written, and looked up without regard to case only when that fails.
// The first block of the file last closed is kept, with the file's identity (device, inode,
// size, change and modification times): opening the same unchanged file again costs one stat
// and is served from that block, the file itself opened only when a read goes beyond it. So
// the sheet's check and the page's read that follows read the file once.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "qdprop/exif/ByteSource.h"

class FileByteSource : public ByteSource {
  public:
    static constexpr size_t kBlockSize = 4096;

    FileByteSource() = default;
    ~FileByteSource() override;
    FileByteSource(const FileByteSource&) = delete;
    FileByteSource& operator=(const FileByteSource&) = delete;

    // false for a path the drive namespace cannot resolve or a file that cannot be opened.
    bool Open(LPCWSTR path) override;
    size_t Read(void* buffer, size_t size) override;
    void Seek(int64_t position) override;
    bool HasBytes(uint64_t count) override;
    void Close() override;

    // System calls made on the file since it was opened (pread and fstat); for benchmarks.
    int CallCount() const { return m_nCalls; }
    // Forgets the kept block, as if no file had been read before; for benchmarks and tests.
    static void ForgetRecentBlock();

  private:
    struct Block {
        int64_t start = -1;  // -1: holds nothing
        size_t length = 0;
        uint64_t lastUse = 0;
        std::array<uint8_t, kBlockSize> bytes;
    };

    const Block* BlockAt(int64_t position);
    size_t ReadDirect(uint8_t* out, size_t size);
    // Opens the file itself after an open served from the kept block; false when it cannot.
    bool EnsureOpen();
    void KeepFirstBlock();

    int m_fd = -1;
    bool m_bOpen = false;       // opened: by descriptor, or from the kept block alone
    bool m_bFromKept = false;   // block 0 came from the kept block: nothing new to keep
    std::string m_linuxPath;    // the file opened, for a later open of the file itself
    int64_t m_nPosition = 0;
    std::optional<uint64_t> m_nFileSize;  // learnt from a short pread or from fstat
    uint64_t m_nUseClock = 0;
    int m_nCalls = 0;
    std::array<Block, 2> m_blocks;
    Block* m_pLast = nullptr;  // the block the last read used
};
