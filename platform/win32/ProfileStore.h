// Profile files on disk, by Linux path: cached reads and locked, atomic writes. One per
// process; safe to use from several threads, and writers in several processes do not lose each
// other's updates.
//
// Only regular files are read, without blocking and up to kMaxBytes; anything else (a FIFO, a
// device, a folder, a larger file) reads as a missing file and cannot be written.
//
// A cached file is used again while its (device, inode, size, modification time in ns) are
// unchanged, so a lookup costs one stat. Writers replace the file by rename, which gives it a new
// inode, so their changes are always seen; a program that rewrites the file in place within one
// clock tick of an earlier change, keeping its size, is not.
//
// Writers lock the file's folder (flock on the folder itself: no lock file of our own beside
// the user's) and write a temporary ".NAME.PID.N.tmp" beside the file, locked while it is
// written; such temporaries that no living writer holds are removed by the next writer.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/win32/ProfileFile.h"
#include "platform/win32/WinTypes.h"

namespace win32 {

class ProfileStore {
  public:
    static constexpr size_t kMaxBytes = 32u << 20;

    static ProfileStore& Instance();

    // The file as it is now on disk; an empty file when it is missing or cannot be read. Never
    // null; the object is never changed and lives as long as the pointer is held.
    std::shared_ptr<const ProfileFile> Load(const std::string& path);
    // The cached file when it is still the file on disk (one stat), else null.
    std::shared_ptr<const ProfileFile> Cached(const std::string& path);

    // One step on one file: from Begin to the end of the object, the file's folder is locked;
    // the file is read once at Begin, edited in memory and written at most once, by Store.
    class Step {
      public:
        Step(Step&& other) noexcept;
        Step& operator=(Step&&) = delete;
        ~Step();

        // The file as read (empty when missing or unreadable); edits go here.
        ProfileFile& File() { return m_file; }
        const ProfileFile& File() const { return m_file; }
        // ERROR_SUCCESS when the file may be written; otherwise why not (the lock failed, the
        // file is read-only, no regular file, too large or unreadable).
        DWORD WriteRefusal() const { return m_refusal; }
        // Writes File() over the file (temporary file, fsync, rename) and keeps the cache
        // current. ERROR_SUCCESS, or why the file stays as it was.
        DWORD Store();

      private:
        friend class ProfileStore;
        Step(ProfileStore& store, std::string path);

        struct FolderId {
            uint64_t device = 0;
            uint64_t inode = 0;
        };

        ProfileStore* m_store;
        std::string m_path;    // as the caller named it (the cache's key)
        std::string m_target;  // the file that is replaced: a symbolic link's target
        std::optional<FolderId> m_lock;
        bool m_exists = false;
        struct stat m_info = {};
        ProfileFile m_file;
        DWORD m_refusal = 0;
    };
    Step Begin(const std::string& path);

    // One step that runs edit and, when edit returns true (changed), stores the file.
    // ERROR_SUCCESS, or why the file stays as it was; nothing is written when edit changed
    // nothing. A symbolic link is followed, not replaced.
    DWORD Update(const std::string& path, const std::function<bool(ProfileFile&)>& edit);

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
    };

    ProfileStore() = default;
    static FileStamp StampOf(const struct stat& status);
    void Remember(const std::string& path, Entry entry);

    std::mutex m_mutex;
    std::unordered_map<std::string, Entry> m_entries;
};

}  // namespace win32
