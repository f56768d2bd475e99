#include "DriveNamespace.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <cwctype>
#include <mutex>
#include <unordered_map>

namespace win32 {
namespace {

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// A drive path from its root or a Linux path.
bool IsAbsolute(std::wstring_view path) {
    return (path.size() >= 3 && path[1] == L':' && std::iswalpha(path[0]) && IsSeparator(path[2])) ||
           (!path.empty() && path.front() == L'/');
}

bool Exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

bool IsAscii(std::string_view name) {
    return std::all_of(name.begin(), name.end(), [](char c) { return (c & 0x80) == 0; });
}

bool EqualsAsciiNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The entries of `dir` that match `name` without regard to case, up to two. An entry whose
// bytes are all ASCII matches an ASCII name only at the same length, so most entries of a large
// folder cost a length test; others are compared by the full rule.
int ScanForMatch(const std::string& dir, const std::string& name, std::string* found) {
    DIR* d = opendir(dir.c_str());
    if (d == nullptr) {
        return 0;
    }
    const bool asciiName = IsAscii(name);
    const std::wstring wanted = Widen(name);
    int matches = 0;
    while (dirent* entry = readdir(d)) {
        const std::string_view candidate = entry->d_name;
        bool match = false;
        if (asciiName && IsAscii(candidate)) {
            match = EqualsAsciiNoCase(candidate, name);
        } else {
            match = IsValidUtf8(candidate) && EqualsNoCase(Widen(candidate), wanted);
        }
        if (match) {
            *found = candidate;
            if (++matches == 2) {
                break;
            }
        }
    }
    closedir(d);
    return matches;
}

// What a scan of a folder found for a name, kept while the folder is unchanged: a large folder
// is read once for a name that is not there (a missing label file beside each picture), not at
// every look-up. The folder's change time moves on with every entry added, removed or renamed
// and cannot be set back; a folder changed within the last seconds may change again within the
// clock's resolution, so its scans are not kept.
class MatchCache {
public:
    static MatchCache& Instance() {
        static MatchCache cache;
        return cache;
    }

    // The match the last scan found (empty for none), when the folder is as it was then.
    std::optional<std::string> Find(const std::string& dir, const std::string& name,
                                    const struct stat& st) {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_entries.find(Key(dir, name));
        if (it == m_entries.end() || !it->second.Matches(st)) {
            return std::nullopt;
        }
        return it->second.match;
    }

    void Keep(const std::string& dir, const std::string& name, const struct stat& st,
              const std::string& match) {
        const struct timespec now = CurrentTime();
        if (st.st_ctim.tv_sec + kSettledSeconds > now.tv_sec ||
            st.st_mtim.tv_sec + kSettledSeconds > now.tv_sec) {
            return;
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_entries.size() >= kMaxEntries) {
            m_entries.clear();
        }
        m_entries[Key(dir, name)] = Entry{st.st_dev, st.st_ino, st.st_mtim, st.st_ctim, match};
    }

private:
    static constexpr time_t kSettledSeconds = 2;
    static constexpr size_t kMaxEntries = 4096;

    struct Entry {
        dev_t device;
        ino_t inode;
        struct timespec modified;
        struct timespec changed;
        std::string match;
        bool Matches(const struct stat& st) const {
            return device == st.st_dev && inode == st.st_ino && Same(modified, st.st_mtim) &&
                   Same(changed, st.st_ctim);
        }
        static bool Same(const struct timespec& a, const struct timespec& b) {
            return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
        }
    };
    static std::string Key(const std::string& dir, const std::string& name) {
        return dir + '\0' + name;
    }
    static struct timespec CurrentTime() {
        struct timespec now {};
        clock_gettime(CLOCK_REALTIME, &now);
        return now;
    }

    std::mutex m_mutex;
    std::unordered_map<std::string, Entry> m_entries;
};

// The entry of `dir` that matches `name` without regard to case when it is the only one that
// does; the name as written when it exists, when none matches (a file still to be created) and
// when more than one would, so that an ambiguous name never opens an arbitrary one. Names that
// are not UTF-8 have no letter case to ignore: they match byte for byte only.
std::string MatchComponent(const std::string& dir, const std::string& name) {
    const std::string prefix = dir == "/" ? "/" : dir + "/";
    std::string exact = prefix + name;
    if (Exists(exact) || !IsValidUtf8(name)) {
        return exact;
    }
    struct stat st {};
    if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        return exact;
    }
    if (const std::optional<std::string> kept = MatchCache::Instance().Find(dir, name, st)) {
        return kept->empty() ? exact : prefix + *kept;
    }
    std::string found;
    const std::string match = ScanForMatch(dir, name, &found) == 1 ? found : std::string();
    MatchCache::Instance().Keep(dir, name, st, match);
    return match.empty() ? exact : prefix + match;
}

}  // namespace

DriveNamespace& DriveNamespace::Instance() {
    static DriveNamespace instance;
    return instance;
}

DriveNamespace::DriveNamespace() { m_drives.push_back({L'Z', "/", DriveType::Fixed, {}, {}}); }

void DriveNamespace::SetDrives(const std::vector<Drive>& drives) {
    m_drives.clear();
    m_drives.push_back({L'Z', "/", DriveType::Fixed, {}, {}});
    for (Drive d : drives) {
        d.letter = static_cast<wchar_t>(std::towupper(d.letter));
        if (d.letter == L'Z') {
            continue;
        }
        while (d.root.size() > 1 && d.root.back() == '/') {
            d.root.pop_back();
        }
        m_drives.push_back(std::move(d));
    }
}

const Drive* DriveNamespace::Find(wchar_t letter) const {
    letter = static_cast<wchar_t>(std::towupper(letter));
    for (const Drive& d : m_drives) {
        if (d.letter == letter) {
            return &d;
        }
    }
    return nullptr;
}

void DriveNamespace::SetShares(const std::vector<Share>& shares) {
    m_shares.clear();
    for (const Share& share : shares) {
        // A folder that is itself relative could name a share again.
        if (!share.prefix.empty() && IsAbsolute(share.folder)) {
            m_shares.push_back(share);
        }
    }
}

std::optional<std::wstring> DriveNamespace::ShareTarget(std::wstring_view path) const {
    if (IsAbsolute(path) || (path.size() >= 2 && path[1] == L':')) {
        return std::nullopt;
    }
    for (const Share& share : m_shares) {
        if (path.size() < share.prefix.size() ||
            !EqualsNoCase(path.substr(0, share.prefix.size()), share.prefix)) {
            continue;
        }
        std::wstring target = share.folder;
        if (!IsSeparator(target.back())) {
            target += L'\\';
        }
        size_t begin = 0;
        while (begin < path.size()) {
            size_t end = begin;
            while (end < path.size() && !IsSeparator(path[end])) {
                ++end;
            }
            const std::wstring_view part = path.substr(begin, end - begin);
            // A file of the other machine is named from its root down, never by climbing.
            if (part == L"." || part == L"..") {
                return std::nullopt;
            }
            if (!part.empty()) {
                if (!IsSeparator(target.back())) {
                    target += L'\\';
                }
                target += part;
            }
            begin = end + 1;
        }
        return target;
    }
    return std::nullopt;
}

std::optional<DriveNamespace::SplitPath> DriveNamespace::Split(std::wstring_view path) const {
    std::string base;
    std::wstring_view rest;
    if (path.size() >= 2 && path[1] == L':' && std::iswalpha(path[0])) {
        const Drive* drive = Find(path[0]);
        if (drive == nullptr) {
            return std::nullopt;
        }
        base = drive->root;
        rest = path.substr(2);
        if (!rest.empty() && !IsSeparator(rest.front())) {
            return std::nullopt;  // "C:foo" is relative to a current folder we do not keep
        }
    } else if (!path.empty() && path.front() == L'/') {
        base = "/";
        rest = path;
    } else if (const std::optional<std::wstring> target = ShareTarget(path)) {
        return Split(*target);  // absolute: a share's folder never names a share again
    } else {
        return std::nullopt;
    }

    std::vector<std::string> parts;
    size_t pos = 0;
    while (pos < rest.size()) {
        while (pos < rest.size() && IsSeparator(rest[pos])) {
            ++pos;
        }
        size_t end = pos;
        while (end < rest.size() && !IsSeparator(rest[end])) {
            ++end;
        }
        if (end > pos) {
            std::wstring_view part = rest.substr(pos, end - pos);
            if (part == L"..") {
                if (parts.empty()) {
                    return std::nullopt;
                }
                parts.pop_back();
            } else if (part != L".") {
                parts.push_back(Narrow(part));
            }
        }
        pos = end;
    }

    return SplitPath{std::move(base), std::move(parts)};
}

std::optional<std::string> DriveNamespace::AsWritten(std::wstring_view path) const {
    std::optional<SplitPath> split = Split(path);
    if (!split) {
        return std::nullopt;
    }
    std::string exact = split->base;
    for (const std::string& part : split->parts) {
        exact += exact.back() == '/' ? part : "/" + part;
    }
    return exact;
}

std::optional<std::string> DriveNamespace::Resolve(std::wstring_view path) const {
    std::optional<std::string> exact = AsWritten(path);
    // Most paths exist as written: one system call instead of one per component.
    if (!exact || Exists(*exact)) {
        return exact;
    }
    const SplitPath split = *Split(path);
    std::string result = split.base;
    for (const std::string& part : split.parts) {
        result = MatchComponent(result, part);
    }
    return result;
}

std::wstring DriveNamespace::ToDrivePath(const std::string& linuxPath) const {
    const Drive* best = nullptr;
    for (const Drive& d : m_drives) {
        if (d.root == "/") {
            continue;
        }
        const bool under = linuxPath == d.root ||
                           (linuxPath.size() > d.root.size() &&
                            linuxPath.compare(0, d.root.size(), d.root) == 0 &&
                            linuxPath[d.root.size()] == '/');
        if (under && (best == nullptr || d.root.size() > best->root.size())) {
            best = &d;
        }
    }
    std::string tail = best != nullptr ? linuxPath.substr(best->root.size()) : linuxPath;
    std::wstring result(1, best != nullptr ? best->letter : L'Z');
    result += L":";
    std::wstring wtail = Widen(tail);
    std::replace(wtail.begin(), wtail.end(), L'/', L'\\');
    if (wtail.empty()) {
        wtail = L"\\";
    }
    return result + wtail;
}

bool EqualsNoCase(std::wstring_view a, std::wstring_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::towlower(a[i]) != std::towlower(b[i])) {
            return false;
        }
    }
    return true;
}

std::wstring ToLowerCase(std::wstring_view text) {
    std::wstring lower(text);
    for (wchar_t& c : lower) {
        c = static_cast<wchar_t>(std::towlower(c));
    }
    return lower;
}

bool IsValidUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto lead = static_cast<unsigned char>(s[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        size_t length = 0;
        char32_t code = 0;
        char32_t minimum = 0;
        if ((lead & 0xE0) == 0xC0) {
            length = 2, code = lead & 0x1F, minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, code = lead & 0x0F, minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, code = lead & 0x07, minimum = 0x10000;
        } else {
            return false;
        }
        if (s.size() - i < length) {
            return false;
        }
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(s[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            code = (code << 6) | (next & 0x3F);
        }
        if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        i += length;
    }
    return true;
}

std::wstring Widen(std::string_view s) {
    std::wstring out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const unsigned char lead = static_cast<unsigned char>(s[i]);
        const int extra = lead < 0x80           ? 0
                          : (lead & 0xE0) == 0xC0 ? 1
                          : (lead & 0xF0) == 0xE0 ? 2
                          : (lead & 0xF8) == 0xF0 ? 3
                                                  : -1;
        char32_t cp = extra <= 0 ? lead : lead & (0x3F >> extra);
        bool ok = extra >= 0 && i + static_cast<size_t>(extra) < s.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const unsigned char next = static_cast<unsigned char>(s[i + k]);
            ok = (next & 0xC0) == 0x80;
            cp = (cp << 6) | (next & 0x3F);
        }
        if (!ok || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(L'\uFFFD');
            ++i;
            continue;
        }
        out.push_back(static_cast<wchar_t>(cp));
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

std::string Narrow(std::wstring_view w) {
    std::string out;
    out.reserve(w.size());
    for (wchar_t wc : w) {
        char32_t c = static_cast<char32_t>(wc);
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            c = 0xFFFD;
        }
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

}  // namespace win32
