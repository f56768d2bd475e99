/*
 * Answers Windows file calls with Linux system calls. Paths go through the process-wide drive
 * namespace first, and one that does not resolve ends the call with its failure value. A search
 * reads its whole folder when it starts and queues the matches behind the handle, so the later
 * steps only empty that queue and closing the handle frees it. A copy grows in a locked temporary
 * beside its target and takes the final name only once it is complete. Questions about subfolders
 * share one directory walk that its callback can stop early.
 */
#include "FileApi.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cwctype>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "DriveNamespace.h"
#include "HeldTemporary.h"
#include "TimeApi.h"

namespace {

// What a search HANDLE points to: the matches not yet handed out, in the order the directory gave
// them.
struct FindState {
    std::deque<WIN32_FIND_DATAW> entries;
};

// Both strings are consumed from the left, one character per call. A "*" tries every rest of the
// name, the empty one included: "a*.tif" on "ab.tif" fails with the rest "b.tif" and succeeds with
// ".tif", and "a*" matches "a" itself.
bool WildcardMatch(const wchar_t* pattern, const wchar_t* name) {
    if (*pattern == 0) {
        return *name == 0;
    }
    if (*pattern == L'*') {
        for (const wchar_t* n = name;; ++n) {
            if (WildcardMatch(pattern + 1, n)) {
                return true;
            }
            if (*n == 0) {
                return false;
            }
        }
    }
    if (*name == 0) {
        return false;
    }
    if (*pattern == L'?' || std::towlower(*pattern) == std::towlower(*name)) {
        return WildcardMatch(pattern + 1, name + 1);
    }
    return false;
}

// Fills a find record from the file; false when it does not exist or its name does not fit.
bool Describe(const std::string& path, const std::wstring& name, WIN32_FIND_DATAW* data) {
    // Flags of 0 make statx follow symbolic links, so a link is described as what it points to,
    // and one whose target is gone counts as missing.
    struct statx sx {};
    if (statx(AT_FDCWD, path.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0) {
        return false;
    }
    // The terminating zero needs a place in cFileName, so the longest name that fits has MAX_PATH
    // - 1 characters.
    if (name.size() >= MAX_PATH) {
        return false;
    }
    *data = WIN32_FIND_DATAW{};
    const bool dir = S_ISDIR(sx.stx_mode);
    DWORD attributes = dir ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
    if ((sx.stx_mode & S_IWUSR) == 0) {
        attributes |= FILE_ATTRIBUTE_READONLY;
    }
    if (!name.empty() && name[0] == L'.') {
        attributes |= FILE_ATTRIBUTE_HIDDEN;
    }
    data->dwFileAttributes = attributes;
    // Some file systems answer a birth time of 0 for "not kept".
    const bool hasBirth = (sx.stx_mask & STATX_BTIME) != 0 &&
                          (sx.stx_btime.tv_sec != 0 || sx.stx_btime.tv_nsec != 0);
    const auto& birth = hasBirth ? sx.stx_btime : sx.stx_mtime;
    data->ftCreationTime = UnixTimeToFileTime(birth.tv_sec, birth.tv_nsec);
    data->ftLastAccessTime = UnixTimeToFileTime(sx.stx_atime.tv_sec, sx.stx_atime.tv_nsec);
    data->ftLastWriteTime = UnixTimeToFileTime(sx.stx_mtime.tv_sec, sx.stx_mtime.tv_nsec);
    // The size is handed out in two halves: 5 GiB is 0x140000000, which gives a high part of 1 and
    // a low part of 0x40000000. Folders report 0.
    const uint64_t size = dir ? 0 : sx.stx_size;
    data->nFileSizeHigh = static_cast<DWORD>(size >> 32);
    data->nFileSizeLow = static_cast<DWORD>(size & 0xFFFFFFFF);
    std::copy(name.begin(), name.end(), data->cFileName);
    data->cFileName[name.size()] = 0;
    return true;
}

// The temporary of a copy is the target's name, this, and six characters of mkstemp's.
constexpr const char* kCopySuffix = ".copy-";

// The null test must come first, as a string view cannot be made from a null pointer. Callers that
// pass their path straight here therefore need no null test of their own.
std::optional<std::string> Resolve(LPCWSTR path) {
    if (path == nullptr) {
        return std::nullopt;
    }
    return win32::DriveNamespace::Instance().Resolve(path);
}

}  // namespace

HANDLE FindFirstFileW(LPCWSTR pattern, WIN32_FIND_DATAW* data) {
    if (pattern == nullptr || data == nullptr) {
        return INVALID_HANDLE_VALUE;
    }
    const std::wstring p(pattern);
    const size_t cut = p.find_last_of(L"\\/");
    std::wstring last = cut == std::wstring::npos ? p : p.substr(cut + 1);
    if (last == L"*.*") {
        last = L"*";  // as on Windows, "*.*" also matches names without a dot
    }
    auto state = std::make_unique<FindState>();
    // Without a wildcard the path is looked up directly. The name reported comes from the resolved
    // path, so it has the letter case found on disk rather than the one asked for. A pattern that
    // ends in a separator has an empty last part and finds nothing.
    if (last.find_first_of(L"*?") == std::wstring::npos) {
        const auto path = Resolve(pattern);
        if (!path) {
            return INVALID_HANDLE_VALUE;
        }
        WIN32_FIND_DATAW entry;
        const std::string real = *path;
        const std::wstring name = win32::Widen(real.substr(real.find_last_of('/') + 1));
        if (last.empty() || !Describe(real, name, &entry)) {
            return INVALID_HANDLE_VALUE;
        }
        state->entries.push_back(entry);
    } else {
        // The separator stays on the folder, so "C:\*.tif" searches "C:\" and not the bare "C:".
        const std::wstring folder = cut == std::wstring::npos ? L"" : p.substr(0, cut + 1);
        const auto dir = Resolve(folder.c_str());
        if (!dir) {
            return INVALID_HANDLE_VALUE;
        }
        DIR* d = opendir(dir->c_str());
        if (d == nullptr) {
            return INVALID_HANDLE_VALUE;
        }
        while (dirent* e = readdir(d)) {
            // The wide name serves matching and the record only. The file is examined under the
            // directory's own bytes, because Widen replaces invalid UTF-8 and its result might
            // name no file. "." and ".." come through here too, so a search for "*" returns them.
            const std::wstring name = win32::Widen(e->d_name);
            WIN32_FIND_DATAW entry;
            if (WildcardMatch(last.c_str(), name.c_str()) &&
                Describe(*dir + "/" + e->d_name, name, &entry)) {
                state->entries.push_back(entry);
            }
        }
        closedir(d);
    }
    // A search without matches gives no handle, so there is nothing for the caller to close; the
    // state is freed on return.
    if (state->entries.empty()) {
        return INVALID_HANDLE_VALUE;
    }
    *data = state->entries.front();
    state->entries.pop_front();
    // Ownership passes to the caller here, and FindClose is what deletes the state.
    return state.release();
}

BOOL FindNextFileW(HANDLE find, WIN32_FIND_DATAW* data) {
    if (find == nullptr || find == INVALID_HANDLE_VALUE || data == nullptr) {
        return FALSE;
    }
    auto* state = static_cast<FindState*>(find);
    if (state->entries.empty()) {
        return FALSE;
    }
    *data = state->entries.front();
    state->entries.pop_front();
    return TRUE;
}

// The handle is dangling after this, so it must be neither closed twice nor passed to
// FindNextFileW again.
BOOL FindClose(HANDLE find) {
    if (find == nullptr || find == INVALID_HANDLE_VALUE) {
        return FALSE;
    }
    delete static_cast<FindState*>(find);
    return TRUE;
}

DWORD GetFileAttributesW(LPCWSTR path) {
    const auto real = Resolve(path);
    WIN32_FIND_DATAW entry;
    if (!real || !Describe(*real, L"", &entry)) {
        return INVALID_FILE_ATTRIBUTES;
    }
    return entry.dwFileAttributes;
}

BOOL SetFileAttributesW(LPCWSTR path, DWORD attributes) {
    const auto real = Resolve(path);
    struct stat st {};
    // A device's or a FIFO's mode is no document's attribute (as root, chmod would take it).
    if (!real || stat(real->c_str(), &st) != 0 || !(S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))) {
        return FALSE;
    }
    // Setting read-only takes the write bit from everyone, while clearing it gives the bit back to
    // the owner alone: 0664 becomes 0444, and then 0644. The other attribute bits are ignored.
    mode_t mode = st.st_mode & 07777;
    mode = (attributes & FILE_ATTRIBUTE_READONLY) != 0 ? mode & ~(S_IWUSR | S_IWGRP | S_IWOTH)
                                                        : mode | S_IWUSR;
    return chmod(real->c_str(), mode) == 0;
}

BOOL CopyFileW(LPCWSTR existing, LPCWSTR target, BOOL failIfExists) {
    const auto from = Resolve(existing);
    const auto to = Resolve(target);
    if (!from || !to) {
        return FALSE;
    }
    // Only a regular file is copied: a FIFO would block the open or the reads, a device such as
    // /dev/zero would fill the disk.
    const int in = open(from->c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (in < 0) {
        return FALSE;
    }
    // The check is made on the open descriptor, so it concerns the very file that will be read,
    // even if the path changes meanwhile.
    struct stat st {};
    if (fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(in);
        return FALSE;
    }
    // Written beside the target and renamed into place, so a failed copy leaves no half file;
    // the temporaries of copies that were killed before they could remove theirs go first.
    const size_t slash = to->rfind('/');
    // For a target "a.tif" the prefix is "a.tif.copy-", and only names with exactly six more
    // characters count as its temporaries. Those of other targets are left alone.
    const std::string prefix = to->substr(slash + 1) + kCopySuffix;
    win32::RemoveStaleTemporaries(slash == 0 ? "/" : to->substr(0, slash), [&](std::string_view entry) {
        return entry.size() == prefix.size() + 6 && entry.substr(0, prefix.size()) == prefix;
    });
    std::string name = *to + kCopySuffix + "XXXXXX";
    const int out = win32::CreateHeldTemporary(name);
    if (out < 0) {
        close(in);
        return FALSE;
    }
    bool ok = true;
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(in, buffer, sizeof buffer);
        if (n == 0) {
            break;
        }
        // A write that takes fewer bytes than were read counts as a failure, so a disk that fills
        // up ends the copy.
        if (n < 0 || write(out, buffer, static_cast<size_t>(n)) != n) {
            ok = false;
            break;
        }
    }
    // The source's permissions are set last, through the descriptor, which stays writable even
    // when they are read-only. The fsync puts the data on disk before the file gets its final
    // name.
    ok = ok && fchmod(out, st.st_mode & 07777) == 0 && fsync(out) == 0;
    close(in);
    // The temporary stays open, and so held, until it has its final name.
    if (ok && failIfExists) {
        // link fails if the target name exists, in one step with creating it, so no file that
        // appears during the copy can be overwritten. The temporary name goes either way; after a
        // success the data lives on under the target name.
        ok = link(name.c_str(), to->c_str()) == 0;
        unlink(name.c_str());
        close(out);
        return ok;
    }
    // A read-only target is not replaced, as on Windows: the owner's write bit, which binds
    // root too, or no right of ours to write it.
    struct stat old {};
    // A target that does not exist fails the stat and so does not stand in the way.
    if (ok && stat(to->c_str(), &old) == 0 &&
        ((old.st_mode & S_IWUSR) == 0 || access(to->c_str(), W_OK) != 0)) {
        ok = false;
    }
    ok = ok && rename(name.c_str(), to->c_str()) == 0;
    if (!ok) {
        unlink(name.c_str());
    }
    close(out);
    return ok;
}

BOOL DeleteFileW(LPCWSTR path) {
    const auto real = Resolve(path);
    struct stat st {};
    // lstat looks at a symbolic link itself, so deleting a link removes the link and leaves its
    // target.
    if (!real || lstat(real->c_str(), &st) != 0 || S_ISDIR(st.st_mode)) {
        return FALSE;
    }
    if ((st.st_mode & S_IWUSR) == 0) {
        return FALSE;  // a read-only file cannot be deleted, as on Windows
    }
    return unlink(real->c_str()) == 0;
}

BOOL MoveFileW(LPCWSTR existing, LPCWSTR target) {
    const auto from = Resolve(existing);
    if (target == nullptr || !from) {
        return FALSE;
    }
    const std::wstring to(target);
    const size_t cut = to.find_last_of(L"\\/");
    if (cut == std::wstring::npos || cut + 1 == to.size()) {
        return FALSE;
    }
    // Only the folder is resolved, and the last component is used as typed. Resolving the whole
    // target would turn "A.TIF" back into an existing "a.tif", and a change of letter case would
    // do nothing.
    const std::wstring folder = to.substr(0, cut + 1);
    const auto place = Resolve(folder.c_str());
    if (!place) {
        return FALSE;
    }
    const std::string real = *place + "/" + win32::Narrow(to.substr(cut + 1));
    // Another file of that name stays; the same file under another letter case is renamed.
    struct stat a {};
    struct stat b {};
    // On a file system that ignores case itself, the new name already finds the source; equal
    // device and inode numbers tell that apart from a different file.
    if (lstat(real.c_str(), &b) == 0 &&
        (lstat(from->c_str(), &a) != 0 || a.st_dev != b.st_dev || a.st_ino != b.st_ino)) {
        return FALSE;
    }
    return rename(from->c_str(), real.c_str()) == 0;
}

BOOL CreateDirectoryW(LPCWSTR path, void*) {
    const auto real = Resolve(path);
    // The parent must exist, and a folder that is already there gives FALSE. The umask reduces the
    // 0777.
    return real && mkdir(real->c_str(), 0777) == 0;
}

UINT GetDriveTypeW(LPCWSTR root) {
    if (root == nullptr || root[0] == 0 || root[1] != L':') {
        return DRIVE_NO_ROOT_DIR;
    }
    const win32::Drive* drive = win32::DriveNamespace::Instance().Find(root[0]);
    if (drive == nullptr) {
        return DRIVE_NO_ROOT_DIR;
    }
    // There is no default case, so a compiler can warn here when DriveType gains a value.
    switch (drive->type) {
        case win32::DriveType::Fixed:
            return DRIVE_FIXED;
        case win32::DriveType::CdRom:
            return DRIVE_CDROM;
    }
    return DRIVE_UNKNOWN;
}

BOOL GetDiskFreeSpaceExW(LPCWSTR path, ULARGE_INTEGER* freeToCaller, ULARGE_INTEGER* total,
                         ULARGE_INTEGER* totalFree) {
    auto real = Resolve(path);
    struct statvfs vfs {};
    if (!real) {
        return FALSE;
    }
    // The folder may not exist yet; the free space is that of its nearest existing parent.
    while (statvfs(real->c_str(), &vfs) != 0) {
        // Drops one component per round: "/data/new/sub", "/data/new", "/data", then "/". Failing
        // at "/" ends the loop.
        const size_t cut = real->find_last_of('/');
        if (cut == std::string::npos || *real == "/") {
            return FALSE;
        }
        *real = cut == 0 ? "/" : real->substr(0, cut);
    }
    // f_bavail is what ordinary users may still fill, while f_bfree includes blocks reserved for
    // root. Both count units of f_frsize, and the cast keeps the product in 64 bits.
    uint64_t available = static_cast<uint64_t>(vfs.f_bavail) * vfs.f_frsize;
    uint64_t free = static_cast<uint64_t>(vfs.f_bfree) * vfs.f_frsize;
    const uint64_t size = static_cast<uint64_t>(vfs.f_blocks) * vfs.f_frsize;
    // The cap belongs to the drive letter in the path. It lowers both free figures but not the
    // total: with a cap of 2 GiB, 5 GiB free is reported as 2 GiB.
    if (path[0] != 0 && path[1] == L':') {
        const win32::Drive* drive = win32::DriveNamespace::Instance().Find(path[0]);
        if (drive != nullptr && drive->freeCap) {
            available = std::min(available, *drive->freeCap);
            free = std::min(free, *drive->freeCap);
        }
    }
    if (freeToCaller != nullptr) {
        freeToCaller->QuadPart = available;
    }
    if (total != nullptr) {
        total->QuadPart = size;
    }
    if (totalFree != nullptr) {
        totalFree->QuadPart = free;
    }
    return TRUE;
}

namespace win32 {

namespace {

// Each subfolder of the folder that is not hidden, until `take` answers false.
template <typename Take>
void EachVisibleSubfolder(LPCWSTR folder, Take take) {
    const auto dir = Resolve(folder);
    DIR* d = dir ? opendir(dir->c_str()) : nullptr;
    if (d == nullptr) {
        return;
    }
    while (dirent* e = readdir(d)) {
        if (e->d_name[0] == '.') {
            continue;  // ".", ".." and the hidden
        }
        // The directory entry usually tells the kind without a further call. Only an unknown kind
        // or a link needs a stat, which follows the link, so a link to a folder counts as a
        // folder.
        bool isDir = e->d_type == DT_DIR;
        if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
            struct stat st {};
            isDir = stat((*dir + "/" + e->d_name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        }
        if (isDir && !take(e->d_name)) {
            break;
        }
    }
    closedir(d);
}

}  // namespace

std::vector<std::wstring> VisibleSubfolders(LPCWSTR folder) {
    std::vector<std::wstring> names;
    // The name passed in belongs to the directory stream and may be overwritten by the next read,
    // so it is converted to a string of its own here.
    EachVisibleSubfolder(folder, [&names](const char* name) {
        names.push_back(Widen(name));
        return true;
    });
    return names;
}

bool HasVisibleSubfolder(LPCWSTR folder) {
    bool found = false;
    EachVisibleSubfolder(folder, [&found](const char*) {
        found = true;
        return false;
    });
    return found;
}

// An empty path is the same file as nothing, and so is one that does not exist. CheckNewName
// relies on this when it has no existing file to compare with.
bool IsSameFile(LPCWSTR a, LPCWSTR b) {
    if (a == nullptr || b == nullptr || *a == 0 || *b == 0) {
        return false;
    }
    const auto first = Resolve(a);
    const auto second = Resolve(b);
    struct stat sa {};
    struct stat sb {};
    return first && second && stat(first->c_str(), &sa) == 0 && stat(second->c_str(), &sb) == 0 &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace win32
