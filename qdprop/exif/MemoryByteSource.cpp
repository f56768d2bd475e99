/*
 * Serves reads from a byte range through one position, which Open resets and Read and Seek move,
 * with Remaining as the single check of open state and bounds for Read and HasBytes.
 */
#include "qdprop/exif/MemoryByteSource.h"

#include <algorithm>
#include <cstring>

MemoryByteSource::MemoryByteSource(const uint8_t* data, size_t size)
    : m_pData(data), m_nSize(data ? size : 0) {}

bool MemoryByteSource::Open(LPCWSTR /*path*/) {
    m_bOpen = true;
    m_nPosition = 0;
    ++m_nOpenCount;
    return true;
}

size_t MemoryByteSource::Read(void* buffer, size_t size) {
    const uint64_t left = Remaining();
    const size_t count = static_cast<size_t>(std::min<uint64_t>(size, left));
    if (count == 0) {
        return 0;
    }
    std::memcpy(buffer, m_pData + m_nPosition, count);
    m_nPosition += static_cast<int64_t>(count);
    return count;
}

void MemoryByteSource::Seek(int64_t position) {
    m_nPosition = position;
}

bool MemoryByteSource::HasBytes(uint64_t count) {
    return m_bOpen && count <= Remaining();
}

// Gives 0 at or past the end too, so the subtraction cannot wrap: with 10 bytes and position 8 it
// gives 2, and a Read of 4 copies 2.
uint64_t MemoryByteSource::Remaining() const {
    if (!m_bOpen || m_nPosition < 0 || m_nPosition > kMaxPosition ||
        static_cast<uint64_t>(m_nPosition) >= m_nSize) {
        return 0;
    }
    return m_nSize - static_cast<uint64_t>(m_nPosition);
}

void MemoryByteSource::Close() {
    m_bOpen = false;
}
