#include "platform/win32/ProfileStore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace win32 {
namespace {

// Wider than the coarse clock tick that stamps files and than FAT's two-second times.
constexpr int64_t kStampSettleNs = 2'000'000'000;
// Settings files are few; a program that walks many simply starts over.
constexpr size_t kMaxCachedFiles = 64;

enum class ReadStatus { Ok, Missing, Failed };

struct FileRead {
    ReadStatus status = ReadStatus::Failed;
    std::string bytes;
    struct stat info = {};
    int64_t readNs = 0;
};

int64_t NowNs() {
    timespec now = {};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

size_t HashBytes(std::string_view bytes) {
    return std::hash<std::string_view>{}(bytes);
}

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

FileRead ReadFile(const std::string& path) {
    FileRead read;
    // Taken before the bytes: they are at least this new.
    read.readNs = NowNs();
    Descriptor fd(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.IsOpen()) {
        read.status =
            (errno == ENOENT || errno == ENOTDIR) ? ReadStatus::Missing : ReadStatus::Failed;
        return read;
    }
    if (fstat(fd.Get(), &read.info) != 0 || !S_ISREG(read.info.st_mode)) {
        return read;
    }
    read.bytes.reserve(static_cast<size_t>(read.info.st_size));
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(fd.Get(), chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return read;
        }
        if (got == 0) {
            break;
        }
        read.bytes.append(chunk, static_cast<size_t>(got));
    }
    read.status = ReadStatus::Ok;
    return read;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t put = write(fd, bytes.data(), bytes.size());
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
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

// Writes bytes under a hidden name beside target and renames it over target. The new file
// takes the old one's permissions, or the umask's for a new file. On failure the temporary file
// is gone and target untouched.
bool ReplaceFile(const std::string& target, std::string_view bytes, const struct stat* old,
                 struct stat* written, int64_t* writtenNs) {
    static std::atomic<unsigned> counter{0};
    const std::string folder = FolderOf(target);
    const std::string base = target.substr(target.rfind('/') + 1);
    std::string temp;
    Descriptor fd;
    for (int attempt = 0; attempt < 100 && !fd.IsOpen(); ++attempt) {
        temp = folder + "/." + base + "." + std::to_string(getpid()) + "." +
               std::to_string(counter++) + ".tmp";
        fd.Reset(open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (!fd.IsOpen() && errno != EEXIST) {
            return false;
        }
    }
    if (!fd.IsOpen()) {
        return false;
    }
    if (old) {
        // Best effort: an owner other than us cannot be given back anyway.
        (void)fchmod(fd.Get(), old->st_mode & 07777);
    }
    *writtenNs = NowNs();
    const bool isWritten = WriteAll(fd.Get(), bytes) && fsync(fd.Get()) == 0 &&
                           fstat(fd.Get(), written) == 0 && fd.Close() &&
                           rename(temp.c_str(), target.c_str()) == 0;
    if (!isWritten) {
        fd.Close();
        unlink(temp.c_str());
        return false;
    }
    // Makes the rename itself durable; the new file is complete either way.
    Descriptor dir(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.IsOpen()) {
        (void)fsync(dir.Get());
    }
    return true;
}

}  // namespace

ProfileStore& ProfileStore::Instance() {
    static ProfileStore store;
    return store;
}

std::shared_ptr<const ProfileFile> ProfileStore::Load(const std::string& path) {
    static const auto empty = std::make_shared<const ProfileFile>();
    std::lock_guard lock(m_mutex);
    auto cached = m_entries.find(path);
    struct stat status = {};
    if (cached != m_entries.end() && stat(path.c_str(), &status) == 0 &&
        cached->second.stamp == StampOf(status) && cached->second.IsSettled()) {
        return cached->second.file;
    }
    FileRead read = ReadFile(path);
    if (read.status != ReadStatus::Ok) {
        if (cached != m_entries.end()) {
            m_entries.erase(cached);
        }
        return empty;
    }
    const FileStamp stamp = StampOf(read.info);
    const size_t hash = HashBytes(read.bytes);
    if (cached != m_entries.end() && cached->second.stamp == stamp && cached->second.hash == hash) {
        cached->second.readNs = read.readNs;
        return cached->second.file;
    }
    auto file = std::make_shared<const ProfileFile>(ProfileFile::Parse(read.bytes));
    Remember(path, Entry{file, stamp, hash, read.readNs});
    return file;
}

bool ProfileStore::Update(const std::string& path, const std::function<bool(ProfileFile&)>& edit) {
    const std::string target = FollowLink(path);
    // Read-only is enough for flock, so a lock file left by another user still serves.
    Descriptor lock(open((target + ".lock").c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0666));
    if (!lock.IsOpen() || !LockExclusive(lock.Get())) {
        return false;
    }
    // Under the lock, so that an update another process made meanwhile is kept.
    const FileRead current = ReadFile(target);
    if (current.status == ReadStatus::Failed) {
        return false;
    }
    const bool exists = current.status == ReadStatus::Ok;
    // Windows refuses to write a read-only profile file; the rename would not notice.
    if (exists && faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
        return false;
    }
    ProfileFile file = exists ? ProfileFile::Parse(current.bytes) : ProfileFile();
    if (!edit(file)) {
        return true;
    }
    const std::optional<std::string> bytes = file.Serialize();
    if (!bytes) {
        return false;
    }
    struct stat written = {};
    int64_t writtenNs = 0;
    if (!ReplaceFile(target, *bytes, exists ? &current.info : nullptr, &written, &writtenNs)) {
        return false;
    }
    std::lock_guard guard(m_mutex);
    Remember(path, Entry{std::make_shared<const ProfileFile>(std::move(file)), StampOf(written),
                         HashBytes(*bytes), writtenNs});
    return true;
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

bool ProfileStore::Entry::IsSettled() const {
    return readNs - stamp.modifiedNs >= kStampSettleNs;
}

void ProfileStore::Remember(const std::string& path, Entry entry) {
    if (m_entries.size() >= kMaxCachedFiles && !m_entries.contains(path)) {
        m_entries.clear();
    }
    m_entries.insert_or_assign(path, std::move(entry));
}

}  // namespace win32
