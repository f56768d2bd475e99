// A ByteSource over bytes in memory, for tests and fuzzing. It does not own the bytes: they must
// outlive the source. Open succeeds for any path and always serves the same bytes.
#pragma once

#include <cstdint>

#include "qdprop/exif/ByteSource.h"

class MemoryByteSource : public ByteSource {
  public:
    MemoryByteSource(const uint8_t* data, size_t size);

    bool Open(LPCWSTR path) override;
    size_t Read(void* buffer, size_t size) override;
    void Seek(int64_t position) override;
    bool HasBytes(uint64_t count) override;
    void Close() override;

    // How often Open was called; lets tests see that every open is matched by a close.
    int OpenCount() const { return m_nOpenCount; }
    bool IsOpen() const { return m_bOpen; }

  private:
    uint64_t Remaining() const;

    const uint8_t* m_pData;
    size_t m_nSize;
    int64_t m_nPosition = 0;
    bool m_bOpen = false;
    int m_nOpenCount = 0;
};
