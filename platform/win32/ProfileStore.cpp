#include "platform/win32/ProfileStore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32/HeldTemporary.h"
#include "platform/win32/LastError.h"
#include "platform/win32/RegularFile.h"

namespace win32 {
namespace {

// Settings files are few; a program that walks many simply starts over.
constexpr size_t kMaxCachedFiles = 64;
constexpr std::string_view kTempSuffix = ".tmp";

enum class ReadStatus { Ok, Missing, NotRegular, TooLarge, Failed };

struct FileRead {
    ReadStatus status = ReadStatus::Failed;
    std::string bytes;
    struct stat info = {};
};

// Closes the descriptor it holds; closing a lock's descriptor releases the lock.
class Descriptor {
  public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { Close(); }
    void Reset(int fd) {
        Close();
        m_fd = fd;
    }
    int Get() const { return m_fd; }
    // Hands the descriptor over to the caller, who closes it.
    int Release() {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }
    bool IsOpen() const { return m_fd >= 0; }
    // The result of close, which reports a delayed write error.
    bool Close() {
        const int fd = m_fd;
        m_fd = -1;
        return fd < 0 || close(fd) == 0;
    }

  private:
    int m_fd;
};

// Without blocking (a FIFO would wait for a writer) and no further than the bound (a device or
// a file that grows would never end).
FileRead ReadFile(const std::string& path) {
    FileRead read;
    Descriptor fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!fd.IsOpen()) {
        read.status =
            (errno == ENOENT || errno == ENOTDIR) ? ReadStatus::Missing : ReadStatus::Failed;
        return read;
    }
    if (fstat(fd.Get(), &read.info) != 0) {
        return read;
    }
    if (!S_ISREG(read.info.st_mode)) {
        read.status = ReadStatus::NotRegular;
        return read;
    }
    if (static_cast<uint64_t>(read.info.st_size) > ProfileStore::kMaxBytes) {
        read.status = ReadStatus::TooLarge;
        return read;
    }
    read.bytes.reserve(static_cast<size_t>(read.info.st_size));
    switch (ReadUpTo(fd.Get(), ProfileStore::kMaxBytes, &read.bytes)) {
        case BoundedRead::Ok:
            break;
        case BoundedRead::TooLarge:
            read.status = ReadStatus::TooLarge;
            read.bytes.clear();
            return read;
        case BoundedRead::Failed:
            return read;
    }
    read.status = ReadStatus::Ok;
    return read;
}

DWORD ErrorOf(ReadStatus status) {
    switch (status) {
        case ReadStatus::Ok:
        case ReadStatus::Missing:
            return ERROR_SUCCESS;
        case ReadStatus::NotRegular:
            return ERROR_BAD_FILE_TYPE;
        case ReadStatus::TooLarge:
            return ERROR_FILE_TOO_LARGE;
        case ReadStatus::Failed:
            break;
    }
    return ERROR_READ_FAULT;
}

DWORD WriteErrorOf(int error) {
    switch (error) {
        case EACCES:
        case EPERM:
        case EROFS:
            return ERROR_ACCESS_DENIED;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return ERROR_DISK_FULL;
        case ENOENT:
        case ENOTDIR:
            return ERROR_PATH_NOT_FOUND;
        default:
            return ERROR_WRITE_FAULT;
    }
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t put = write(fd, bytes.data(), bytes.size());
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            if (put == 0) {
                errno = ENOSPC;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(put));
    }
    return true;
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    return path.substr(path.rfind('/') + 1);
}

// A symbolic link's target is the file to replace, so the link survives.
std::string FollowLink(const std::string& path) {
    struct stat link = {};
    if (lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) {
        return path;
    }
    char* real = realpath(path.c_str(), nullptr);
    if (!real) {
        return path;
    }
    std::string target(real);
    free(real);
    return target;
}

bool LockExclusive(int fd) {
    while (flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR) {
            return false;
        }
    }
    return true;
}

// Folder locks this thread holds. flock does not nest (a second descriptor of the same folder
// would wait for the first), so a thread that already holds a folder counts instead.
struct HeldLock {
    uint64_t device;
    uint64_t inode;
    int fd;
    int count;
};
thread_local std::vector<HeldLock> t_heldFolders;

// Locks the folder for this thread; the folder's identity, or nullopt with errno set.
std::optional<std::pair<uint64_t, uint64_t>> LockFolder(const std::string& folder) {
    Descriptor fd(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct stat info = {};
    if (!fd.IsOpen() || fstat(fd.Get(), &info) != 0) {
        return std::nullopt;
    }
    const auto id = std::make_pair(static_cast<uint64_t>(info.st_dev),
                                   static_cast<uint64_t>(info.st_ino));
    for (HeldLock& held : t_heldFolders) {
        if (held.device == id.first && held.inode == id.second) {
            ++held.count;
            return id;
        }
    }
    if (!LockExclusive(fd.Get())) {
        return std::nullopt;
    }
    t_heldFolders.push_back({id.first, id.second, fd.Release(), 1});
    return id;
}

void UnlockFolder(uint64_t device, uint64_t inode) {
    for (auto it = t_heldFolders.begin(); it != t_heldFolders.end(); ++it) {
        if (it->device == device && it->inode == inode) {
            if (--it->count == 0) {
                close(it->fd);
                t_heldFolders.erase(it);
            }
            return;
        }
    }
}

bool IsTemporaryOf(std::string_view name, std::string_view base) {
    return name.size() > base.size() + 2 + kTempSuffix.size() && name.front() == '.' &&
           name.substr(1, base.size()) == base && name[1 + base.size()] == '.' &&
           name.ends_with(kTempSuffix);
}

// Writes bytes under a hidden name beside target and renames it over target. The new file
// takes the old one's permissions, or the umask's for a new file. On failure the temporary file
// is gone, target untouched, and the answer says why.
DWORD ReplaceFile(const std::string& target, std::string_view bytes, const struct stat* old,
                  struct stat* written) {
    static std::atomic<unsigned> counter{0};
    const std::string folder = FolderOf(target);
    const std::string base = NameOf(target);
    // Under the folder's lock no other writer of this file is at work: a temporary of its kind
    // that nobody holds was left by one that died.
    RemoveStaleTemporaries(folder, [&](std::string_view name) { return IsTemporaryOf(name, base); });
    std::string temp;
    Descriptor fd;
    for (int attempt = 0; attempt < 100 && !fd.IsOpen(); ++attempt) {
        temp = folder + "/." + base + "." + std::to_string(getpid()) + "." +
               std::to_string(counter++) + std::string(kTempSuffix);
        fd.Reset(open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (!fd.IsOpen() && errno != EEXIST) {
            return WriteErrorOf(errno);
        }
    }
    if (!fd.IsOpen()) {
        return ERROR_WRITE_FAULT;
    }
    // Held until the descriptor closes: while it is, no other writer takes the file for stale.
    (void)flock(fd.Get(), LOCK_EX | LOCK_NB);
    if (old) {
        // Best effort: an owner other than us cannot be given back anyway.
        (void)fchmod(fd.Get(), old->st_mode & 07777);
    }
    const bool isWritten = WriteAll(fd.Get(), bytes) && fsync(fd.Get()) == 0 &&
                           fstat(fd.Get(), written) == 0 &&
                           rename(temp.c_str(), target.c_str()) == 0;
    const int error = errno;
    if (!isWritten) {
        unlink(temp.c_str());
        return WriteErrorOf(error);
    }
    fd.Close();
    // Makes the rename itself durable; the new file is complete either way.
    Descriptor dir(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.IsOpen()) {
        (void)fsync(dir.Get());
    }
    return ERROR_SUCCESS;
}

// Windows refuses to write a read-only profile file, and so do we: the read-only attribute is
// the owner's write bit, which binds root too, and a file we may not write is read-only to us.
bool IsReadOnly(const std::string& path, const struct stat& info) {
    return (info.st_mode & S_IWUSR) == 0 || faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0;
}

}  // namespace

ProfileStore& ProfileStore::Instance() {
    static ProfileStore store;
    return store;
}

std::shared_ptr<const ProfileFile> ProfileStore::Cached(const std::string& path) {
    std::lock_guard lock(m_mutex);
    const auto cached = m_entries.find(path);
    struct stat status = {};
    if (cached != m_entries.end() && stat(path.c_str(), &status) == 0 &&
        cached->second.stamp == StampOf(status)) {
        return cached->second.file;
    }
    return nullptr;
}

std::shared_ptr<const ProfileFile> ProfileStore::Load(const std::string& path) {
    static const auto empty = std::make_shared<const ProfileFile>();
    if (auto file = Cached(path)) {
        return file;
    }
    std::lock_guard lock(m_mutex);
    FileRead read = ReadFile(path);
    if (read.status != ReadStatus::Ok) {
        m_entries.erase(path);
        return empty;
    }
    auto file = std::make_shared<const ProfileFile>(ProfileFile::Parse(read.bytes));
    Remember(path, Entry{file, StampOf(read.info)});
    return file;
}

ProfileStore::Step::Step(ProfileStore& store, std::string path)
    : m_store(&store), m_path(std::move(path)), m_target(FollowLink(m_path)) {
    const auto id = LockFolder(FolderOf(m_target));
    const DWORD lockError = id ? ERROR_SUCCESS : WriteErrorOf(errno);
    if (id) {
        m_lock = FolderId{id->first, id->second};
    }
    // Under the lock, so that an update another process made meanwhile is kept; without it the
    // file can still be read, but not written.
    const FileRead current = ReadFile(m_target);
    m_exists = current.status == ReadStatus::Ok;
    if (m_exists) {
        m_info = current.info;
        m_file = ProfileFile::Parse(current.bytes);
    }
    m_refusal = ErrorOf(current.status);
    if (m_refusal == ERROR_SUCCESS && m_exists && IsReadOnly(m_target, m_info)) {
        m_refusal = ERROR_ACCESS_DENIED;
    }
    if (m_refusal == ERROR_SUCCESS) {
        m_refusal = lockError;
    }
}

ProfileStore::Step::Step(Step&& other) noexcept
    : m_store(other.m_store),
      m_path(std::move(other.m_path)),
      m_target(std::move(other.m_target)),
      m_lock(other.m_lock),
      m_exists(other.m_exists),
      m_info(other.m_info),
      m_file(std::move(other.m_file)),
      m_refusal(other.m_refusal) {
    other.m_lock.reset();
}

ProfileStore::Step::~Step() {
    if (m_lock) {
        UnlockFolder(m_lock->device, m_lock->inode);
    }
}

DWORD ProfileStore::Step::Store() {
    if (m_refusal != ERROR_SUCCESS) {
        return m_refusal;
    }
    const std::optional<std::string> bytes = m_file.Serialize();
    if (!bytes) {
        return ERROR_NO_UNICODE_TRANSLATION;
    }
    struct stat written = {};
    const DWORD error = ReplaceFile(m_target, *bytes, m_exists ? &m_info : nullptr, &written);
    if (error != ERROR_SUCCESS) {
        return error;
    }
    m_exists = true;
    m_info = written;
    std::lock_guard guard(m_store->m_mutex);
    m_store->Remember(m_path, Entry{std::make_shared<const ProfileFile>(m_file), StampOf(written)});
    return ERROR_SUCCESS;
}

ProfileStore::Step ProfileStore::Begin(const std::string& path) {
    return Step(*this, path);
}

DWORD ProfileStore::Update(const std::string& path,
                           const std::function<bool(ProfileFile&)>& edit) {
    Step step = Begin(path);
    if (step.WriteRefusal() != ERROR_SUCCESS) {
        return step.WriteRefusal();
    }
    return edit(step.File()) ? step.Store() : ERROR_SUCCESS;
}

void ProfileStore::Clear() {
    std::lock_guard lock(m_mutex);
    m_entries.clear();
}

ProfileStore::FileStamp ProfileStore::StampOf(const struct stat& status) {
    return FileStamp{
        static_cast<uint64_t>(status.st_dev), static_cast<uint64_t>(status.st_ino),
        static_cast<int64_t>(status.st_size),
        static_cast<int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec};
}

void ProfileStore::Remember(const std::string& path, Entry entry) {
    if (m_entries.size() >= kMaxCachedFiles && !m_entries.contains(path)) {
        m_entries.clear();
    }
    m_entries.insert_or_assign(path, std::move(entry));
}

}  // namespace win32
