// Profile files on disk, by Linux path: cached reads and locked, atomic writes. One per
// process; safe to use from several threads, and writers in several processes do not lose each
// other's updates.
//
// A cached file is used again while its (device, inode, size, modification time in ns) are
// unchanged. Time stamps are coarse (a kernel clock tick; two seconds on FAT), so for a file
// changed within that window of its being read the stamp proves nothing: such an entry is
// checked against the file's bytes on every use until a read falls outside the window.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/win32/ProfileFile.h"

namespace win32 {

class ProfileStore {
  public:
    static ProfileStore& Instance();

    // The file as it is now on disk; an empty file when it is missing or cannot be read. Never
    // null; the object is never changed and lives as long as the pointer is held.
    std::shared_ptr<const ProfileFile> Load(const std::string& path);

    // Reads the file afresh under its lock (an empty file when missing), runs edit on it and,
    // when edit returns true (changed), replaces the file: a temporary file in the same folder,
    // fsync, rename over the old one. The lock is flock on "PATH.lock", left in place so that
    // every writer locks the same inode. A symbolic link is followed, not replaced. Returns
    // false, with the file as it was and no temporary file left, when the file exists but
    // cannot be read or is read-only, or the lock, the write or the rename fails.
    bool Update(const std::string& path, const std::function<bool(ProfileFile&)>& edit);

    // Forgets every cached file (for a caller that changed files behind the stamps' back).
    void Clear();

  private:
    struct FileStamp {
        uint64_t device = 0;
        uint64_t inode = 0;
        int64_t size = 0;
        int64_t modifiedNs = 0;
        bool operator==(const FileStamp&) const = default;
    };
    struct Entry {
        std::shared_ptr<const ProfileFile> file;
        FileStamp stamp;
        size_t hash = 0;     // of the bytes the file was parsed from
        int64_t readNs = 0;  // when those bytes were known to be the file's
        bool IsSettled() const;
    };

    ProfileStore() = default;
    static FileStamp StampOf(const struct stat& status);
    void Remember(const std::string& path, Entry entry);

    std::mutex m_mutex;
    std::unordered_map<std::string, Entry> m_entries;
};

}  // namespace win32
