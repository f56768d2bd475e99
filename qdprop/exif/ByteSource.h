// The four file operations the Exif reader needs: open by path, read at the current position,
// set an absolute position, close. One source is opened at a time; a source that is read or
// positioned while closed reads nothing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/win32/WinTypes.h"

class ByteSource {
  public:
    // The largest position a file position of the Windows API can name; bytes past it are
    // treated as beyond the end of the source.
    static constexpr int64_t kMaxPosition = 0x7FFFFFFF;

    virtual ~ByteSource() = default;

    // false when the source cannot be opened; the position is 0 after a successful open.
    virtual bool Open(LPCWSTR path) = 0;
    // Copies up to size bytes from the position into buffer and advances the position by the
    // count copied; fewer than size (or 0) only at the end of the source.
    virtual size_t Read(void* buffer, size_t size) = 0;
    // Sets the absolute position; a negative position or one above kMaxPosition reads nothing.
    virtual void Seek(int64_t position) = 0;
    // true when count bytes lie between the position and the end; false when closed. Lets a
    // reader refuse a declared length larger than the source before it asks for memory.
    virtual bool HasBytes(uint64_t count) = 0;
    virtual void Close() = 0;
};
