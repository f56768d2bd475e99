/*
 * Finds, creates and opens the host's profile folder and answers questions about its host.ini.
 * Opening sets the folder first, then maps the drives, and only then hands the registry file and
 * sound devices to the win32 layer, whose state is shared by the whole process. Values are read
 * from host.ini at each call and not kept, so an edit shows at once, while drives, registry and
 * devices stay as the last successful opening set them. Paths come in two forms: Linux paths,
 * relative ones lying in the profile, and drive paths, which need the drives mapped.
 */
#include "HostProfile.h"

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cwctype>
#include <filesystem>
#include <fstream>

#include "Catalogue.h"
#include "ServerCatalogueModule.h"
#include "platform/win32/DriveNamespace.h"
#include "platform/win32/MediaDevices.h"
#include "platform/win32/Profile.h"
#include "platform/win32/Registry.h"
#include "platform/win32/UserLanguages.h"

namespace fs = std::filesystem;

namespace {

// Decides how Files resolves a value: Linux through LinuxPathOf, Drive through the drive
// namespace. A key listed with the wrong kind would be shown with a path the host does not use.
enum class PathKind { Linux, Drive };

// The keys of host.ini that name files or folders, in the order `qdprop profile` lists them.
struct PathKey {
    const wchar_t* section;
    const wchar_t* key;
    PathKind kind;
};
constexpr PathKey kPathKeys[] = {
    {L"Host", L"Strings", PathKind::Linux},
    {L"Host", L"WorkFolder", PathKind::Drive},
    {L"Host", L"InboxRegistry", PathKind::Drive},
    {L"Host", L"InboxLimit", PathKind::Drive},
    {L"Host", L"VoiceSettings", PathKind::Drive},
    {L"Host", L"MemoFolder", PathKind::Drive},
    {L"Host", L"Registry", PathKind::Linux},
    {L"Host", L"MailRoot", PathKind::Linux},
    {L"Host", L"Templates", PathKind::Linux},
    {L"Host", L"VoiceCaptureSource", PathKind::Linux},
    {L"Host", L"VoicePlaybackSink", PathKind::Linux},
    {L"Server", L"LocalCopies", PathKind::Drive},
    {L"Server", L"ListFile", PathKind::Drive},
};

std::wstring Trim(std::wstring s) {
    while (!s.empty() && std::iswspace(s.back())) {
        s.pop_back();
    }
    size_t b = 0;
    while (b < s.size() && std::iswspace(s[b])) {
        ++b;
    }
    return s.substr(b);
}

// Returns at least one part, even for an empty text, so a caller may read parts[0] unasked.
// "/mnt/cd, cdrom" gives "/mnt/cd" and "cdrom"; empty parts are kept, so positions hold.
std::vector<std::wstring> SplitCommas(const std::wstring& s) {
    std::vector<std::wstring> parts;
    size_t start = 0;
    for (;;) {
        const size_t comma = s.find(L',', start);
        // Without a further comma the count is npos less start, still at least the length of what
        // remains, so substr takes the rest.
        parts.push_back(Trim(s.substr(start, comma - start)));
        if (comma == std::wstring::npos) {
            return parts;
        }
        start = comma + 1;
    }
}

}  // namespace

// QDPROP_PROFILE names the profile folder itself and is taken as written; the other choices name a
// configuration folder that gets /qdprop/profile added. A relative XDG_CONFIG_HOME is passed over
// in favour of HOME.
std::string HostProfile::UserFolder() {
    if (const char* env = std::getenv("QDPROP_PROFILE"); env != nullptr && *env != 0) {
        return env;
    }
    std::string config;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && *xdg == '/') {
        config = xdg;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != 0) {
        config = std::string(home) + "/.config";
    } else {
        config = "/tmp";
    }
    return config + "/qdprop/profile";
}

// Gives the one profile of the process without opening it; Current is the way to one that has been
// tried.
HostProfile& HostProfile::Instance() {
    static HostProfile profile;
    return profile;
}

// Opens the profile on first need and tries again at each call until it succeeds. A failure does
// not throw: the profile comes back not open, with the reason in m_openError.
HostProfile& HostProfile::Current() {
    HostProfile& profile = Instance();
    if (!profile.IsOpen()) {
        const char* named = std::getenv("QDPROP_PROFILE");
        if (named != nullptr && *named != 0) {
            // A folder named by the environment must exist already; only the user's own folder is
            // made from the default profile.
            if (!profile.OpenExisting(named, &profile.m_openError)) {
                profile.m_openError = "QDPROP_PROFILE: " + profile.m_openError;
            }
        } else {
            profile.Open(UserFolder(), &profile.m_openError);
        }
    }
    return profile;
}

std::string HostProfile::DefaultProfileFolder() {
    Dl_info info{};
    // dladdr tells which loaded file holds this very function, so the search starts from the
    // library's place on disk, not from the program's or the working folder.
    if (dladdr(reinterpret_cast<void*>(&HostProfile::DefaultProfileFolder), &info) == 0 ||
        info.dli_fname == nullptr) {
        return {};
    }
    // A library knows only the layout it lives in: the build's library folder names the source
    // tree's profile in a file of its own; an installed <libdir>/qdprop lies beside <datadir>.
    const fs::path lib = fs::path(info.dli_fname).parent_path();
    std::ifstream marker(lib / "qdprop-default-profile");
    if (std::string source; marker && std::getline(marker, source) && !source.empty()) {
        return source;
    }
    return (lib / QDPROP_PROFILE_FROM_LIBDIR).lexically_normal().string();
}

bool HostProfile::Open(const std::string& folder, std::string* error) {
    return OpenFolder(folder, true, error);
}

bool HostProfile::OpenExisting(const std::string& folder, std::string* error) {
    return OpenFolder(folder, false, error);
}

// Makes the profile when allowed, checks it, then switches to it. On false, *error holds the
// reason, so the pointer must not be null.
bool HostProfile::OpenFolder(const std::string& folder, bool create, std::string* error) {
    std::error_code ec;
    const fs::path path = fs::absolute(folder, ec);
    if (ec) {
        *error = "cannot use profile folder " + folder + ": " + ec.message();
        return false;
    }
    const bool exists = fs::exists(path, ec);
    if (!exists && !create) {
        *error = "no host profile folder " + path.string();
        return false;
    }
    if (!exists) {
        // The default profile is copied beside its final place and renamed when whole, so no other
        // run finds half a profile there. The process number keeps the copies of two first runs
        // apart.
        const fs::path temp = path.string() + ".new-" + std::to_string(getpid());
        fs::create_directories(path.parent_path(), ec);
        fs::copy(DefaultProfileFolder(), temp, fs::copy_options::recursive, ec);
        if (!ec) {
            // Renaming onto a folder that has files in it fails; that is how a profile made by
            // another run in the meantime shows itself.
            fs::rename(temp, path, ec);
        }
        // Another first run made the profile meanwhile: that one is used.
        if (std::error_code other; ec && fs::is_directory(path, other)) {
            fs::remove_all(temp, other);
            ec.clear();
        }
        if (ec) {
            fs::remove_all(temp);
            *error = "cannot create profile " + path.string() + ": " + ec.message();
            return false;
        }
    }
    if (!fs::is_regular_file(path / "host.ini", ec)) {
        *error = "not a host profile (no host.ini): " + path.string();
        return false;
    }
    // A profile that cannot be used leaves the one open before it as it was.
    std::string before = std::move(m_folder);
    // Set before MapDrives, which joins relative drive folders to m_folder; on failure the old
    // folder is put back.
    m_folder = path.lexically_normal().string();
    // Normalizing keeps a trailing slash, which would double the one added by joins such as
    // m_folder + "/catalogue.db". The root "/" itself stays.
    while (m_folder.size() > 1 && m_folder.back() == '/') {
        m_folder.pop_back();
    }
    if (!MapDrives(error)) {
        m_folder = std::move(before);
        return false;
    }
    // Done only after the drives are accepted, so a refused profile does not change the registry
    // file or the sound devices in use.
    win32::SetRegistryFile(LinuxPathOf(L"Host", L"Registry"));
    // The sound devices' stand-ins; empty values mean the system's own devices.
    win32::MediaDevices::Instance().SetCaptureSource(LinuxPathOf(L"Host", L"VoiceCaptureSource"));
    win32::MediaDevices::Instance().SetCaptureSourceSetting(L"VoiceCaptureSource in " +
                                                            win32::Widen(HostIni()));
    win32::MediaDevices::Instance().SetPlaybackSink(LinuxPathOf(L"Host", L"VoicePlaybackSink"));
    return true;
}

// A missing key and a blank one both give an empty text, so callers cannot tell them apart. The
// buffer holds 2047 characters and the terminator; a longer value arrives cut.
std::wstring HostProfile::Value(const wchar_t* section, const wchar_t* key) const {
    wchar_t buffer[2048] = {};
    const std::wstring file = win32::Widen(HostIni());
    GetPrivateProfileStringW(section, key, L"", buffer, 2048, file.c_str());
    return Trim(buffer);
}

// With the profile in /home/u/p, "x/../reg.ini" becomes /home/u/p/reg.ini. An absolute value is
// returned as written, and an empty one stays empty instead of becoming the profile folder.
std::string HostProfile::LinuxPathOf(const wchar_t* section, const wchar_t* key) const {
    const std::string value = win32::Narrow(Value(section, key));
    if (value.empty()) {
        return std::string();
    }
    if (value.front() == '/') {
        return value;
    }
    return (fs::path(m_folder) / value).lexically_normal().string();
}

// Strings may name a file or a folder with one file per language. A file, or a path that does not
// exist, is returned as it is; in a folder the first of the user's languages that has a file wins.
// The last resort, en.ini, is returned without a look whether it exists.
std::string HostProfile::StringFile() const {
    const std::string named = LinuxPathOf(L"Host", L"Strings");
    std::error_code ec;
    if (named.empty() || !fs::is_directory(named, ec)) {
        return named;
    }
    for (const std::string& language : win32::UserLanguages()) {
        const fs::path file = fs::path(named) / (language + ".ini");
        if (fs::is_regular_file(file, ec)) {
            return file.string();
        }
    }
    return (fs::path(named) / "en.ini").string();
}

std::string HostProfile::CatalogueLocation() const {
    const std::string value = win32::Narrow(Value(L"Host", L"Catalogue"));
    // Asked before LinuxPathOf, which would take the URI for a relative path and join it to the
    // profile folder.
    if (IsCatalogueServerUri(value)) {
        return value;
    }
    const std::string file = LinuxPathOf(L"Host", L"Catalogue");
    return file.empty() ? m_folder + "/catalogue.db" : file;
}

int HostProfile::CatalogueBusyTimeoutMs() const {
    const std::wstring value = Value(L"Host", L"CatalogueBusyTimeout");
    // Only an empty value means 5000. Text without a leading number reads as 0, and the clamp
    // turns -1 into 0 and 900000 into 600000.
    const long ms = value.empty() ? 5000 : std::wcstol(value.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long>(ms, 0, 600000));
}

bool HostProfile::MapDrives(std::string* error) const {
    std::vector<win32::Drive> drives;
    for (wchar_t letter = L'A'; letter <= L'Y'; ++letter) {
        const wchar_t key[2] = {letter, 0};
        const std::wstring value = Value(L"Drives", key);
        if (value.empty()) {
            continue;
        }
        const std::vector<std::wstring> parts = SplitCommas(value);
        win32::Drive drive;
        drive.letter = letter;
        const std::string root = win32::Narrow(parts[0]);
        if (root.empty()) {
            *error = "drive map of " + HostIni() + ": " + win32::Narrow(key) +
                     ": names no folder; map each drive to a Linux directory";
            return false;
        }
        // "D:\" would become a folder of that name in the profile, and letters naming each other
        // would have no folder at all: a drive's folder is a Linux directory.
        if (parts[0].size() >= 2 && parts[0][1] == L':' && std::iswalpha(parts[0][0])) {
            *error = "drive map of " + HostIni() + ": " + win32::Narrow(key) + ": is mapped to " +
                     root + ", a drive path; map each drive to a Linux directory";
            return false;
        }
        // With the profile in /home/u/p, "drives/c" becomes /home/u/p/drives/c; an absolute folder
        // is kept as written.
        drive.root = root.front() == '/' ? root : (fs::path(m_folder) / root).lexically_normal().string();
        for (size_t i = 1; i < parts.size(); ++i) {
            // Options may come in any order after the folder, and one that is not known is passed
            // over without an error.
            if (parts[i] == L"cdrom") {
                drive.type = win32::DriveType::CdRom;
            } else if (parts[i].rfind(L"free=", 0) == 0) {
                drive.freeCap = std::wcstoull(parts[i].c_str() + 5, nullptr, 10);
            } else if (parts[i].rfind(L"label=", 0) == 0) {
                drive.label = parts[i].substr(6);
            }
        }
        drives.push_back(drive);
    }
    // Only a map that is whole makes its folders.
    for (const win32::Drive& drive : drives) {
        std::error_code ec;
        // A failure is not reported: a drive whose folder cannot be made is mapped all the same
        // and does not keep the profile from opening.
        fs::create_directories(drive.root, ec);
    }
    win32::DriveNamespace::Instance().SetDrives(drives);
    // The server's files are reached through their local copies, so a server path opens where
    // the host keeps the file.
    win32::DriveNamespace::Instance().SetShares(
        {{Value(L"Server", L"Prefix"), Value(L"Server", L"LocalCopies")}});
    return true;
}

// Lists names with the paths they stand for now, for a profile that is open: drives come from the
// namespace, not from host.ini, so they are those last mapped.
std::vector<std::pair<std::string, std::string>> HostProfile::Files() const {
    std::vector<std::pair<std::string, std::string>> files;
    files.emplace_back("Profile", m_folder);
    files.emplace_back("HostIni", HostIni());
    for (wchar_t letter = L'A'; letter <= L'Z'; ++letter) {
        if (const win32::Drive* d = win32::DriveNamespace::Instance().Find(letter); d != nullptr) {
            files.emplace_back(std::string(1, static_cast<char>(letter)), d->root);
        }
    }
    for (const PathKey& k : kPathKeys) {
        if (Value(k.section, k.key).empty()) {
            continue;
        }
        std::string path;
        if (k.kind == PathKind::Linux) {
            path = LinuxPathOf(k.section, k.key);
        } else {
            // A drive path that does not resolve is still listed, with an empty path, so a set key
            // does not vanish from the list.
            path = win32::DriveNamespace::Instance().Resolve(Value(k.section, k.key)).value_or("");
        }
        files.emplace_back(win32::Narrow(k.key), path);
    }
    if (const std::string strings = StringFile(); !strings.empty()) {
        // Listed besides Strings, which may be a folder; this entry is the one file chosen from
        // it.
        files.emplace_back("StringFile", strings);
    }
    std::string catalogue = CatalogueLocation();
    if (IsCatalogueServerUri(catalogue)) {
        try {
            // CheckUri is used for its exception alone: a URI it refuses is replaced whole, so no
            // part of it gets into the list.
            ServerCatalogueModule::CheckUri(catalogue);
        } catch (const CatalogueError&) {
            catalogue = "(a URI that may carry a password, not shown: the password belongs in ~/.pgpass)";
        }
    }
    files.emplace_back("Catalogue", catalogue);
    return files;
}
