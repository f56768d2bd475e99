// A window [base, base + size) of a file, read through bounds-checked calls: the header readers
// (StatedResolution.h, PictureSize.h) never read outside what a file holds, however damaged.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <span>

// Reads up to `count` bytes at `offset` into `out`; returns how many it read.
using ReadAt = std::function<size_t(uint64_t offset, uint8_t* out, size_t count)>;

// Reads from bytes in memory, which must outlive the reader.
inline ReadAt BytesReader(std::span<const uint8_t> bytes) {
    return [bytes](uint64_t offset, uint8_t* out, size_t count) -> size_t {
        if (offset >= bytes.size()) {
            return 0;
        }
        const size_t n = static_cast<size_t>(std::min<uint64_t>(count, bytes.size() - offset));
        std::memcpy(out, bytes.data() + offset, n);
        return n;
    };
}

class ByteCursor {
public:
    ByteCursor(const ReadAt& read, uint64_t base, uint64_t size) : m_read(read), m_base(base), m_size(size) {}

    bool Bytes(uint64_t offset, uint8_t* out, size_t count) const {
        if (offset > m_size || count > m_size - offset) {
            return false;
        }
        return m_read(m_base + offset, out, count) == count;
    }
    std::optional<uint8_t> U8(uint64_t offset) const {
        uint8_t b = 0;
        return Bytes(offset, &b, 1) ? std::optional<uint8_t>(b) : std::nullopt;
    }
    std::optional<uint16_t> U16(uint64_t offset, bool bigEndian) const {
        uint8_t b[2];
        if (!Bytes(offset, b, 2)) {
            return std::nullopt;
        }
        return bigEndian ? static_cast<uint16_t>(b[0] << 8 | b[1]) : static_cast<uint16_t>(b[1] << 8 | b[0]);
    }
    std::optional<uint32_t> U32(uint64_t offset, bool bigEndian) const {
        uint8_t b[4];
        if (!Bytes(offset, b, 4)) {
            return std::nullopt;
        }
        if (bigEndian) {
            return uint32_t{b[0]} << 24 | uint32_t{b[1]} << 16 | uint32_t{b[2]} << 8 | b[3];
        }
        return uint32_t{b[3]} << 24 | uint32_t{b[2]} << 16 | uint32_t{b[1]} << 8 | b[0];
    }
    uint64_t Size() const { return m_size; }
    ByteCursor Sub(uint64_t offset, uint64_t size) const {
        const uint64_t start = offset > m_size ? m_size : offset;
        return ByteCursor(m_read, m_base + start, size > m_size - start ? m_size - start : size);
    }

private:
    const ReadAt& m_read;
    uint64_t m_base;
    uint64_t m_size;
};
