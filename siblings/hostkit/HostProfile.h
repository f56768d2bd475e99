// The host profile: a folder holding what the host program keeps (host.ini, the string file,
// the drives, the settings files). Open creates a folder that does not exist yet as a fresh
// copy of the default profile; OpenExisting creates nothing. Opening a profile maps its drives
// into the drive namespace.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

class HostProfile {
public:
    // The profile, opened on first use when nothing was: the folder QDPROP_PROFILE names,
    // which must be a profile already (what a host names is never created behind its back),
    // else the user's own profile folder, created from the default profile when missing. When
    // that fails it stays closed and OpenError() says why; the next use tries again.
    static HostProfile& Current();
    // The same profile, never opened on the way: for choosing one before any use.
    static HostProfile& Instance();

    // Opens (creating from the default profile when missing); false with a reason otherwise,
    // and the profile open before stays open.
    bool Open(const std::string& folder, std::string* error);
    // Opens a folder that is a profile already (holds host.ini); creates nothing.
    bool OpenExisting(const std::string& folder, std::string* error);
    const std::string& OpenError() const { return m_openError; }
    bool IsOpen() const { return !m_folder.empty(); }
    const std::string& Folder() const { return m_folder; }
    // The profile folder used when none is opened: $QDPROP_PROFILE, else the user's own.
    static std::string UserFolder();
    // The shipped profile that new ones are copied from: beside the installed library, or the
    // source tree's for a library of the build tree; empty when the library cannot find itself.
    static std::string DefaultProfileFolder();

    // A value of host.ini, trimmed; empty when missing.
    std::wstring Value(const wchar_t* section, const wchar_t* key) const;
    // A value that names a Linux path, made absolute against the profile folder.
    std::string LinuxPathOf(const wchar_t* section, const wchar_t* key) const;
    // The string file: what [Host] Strings names when that is a file; when it is a folder, its
    // LANG.ini for the first of the person's languages (win32::UserLanguages) that has one,
    // else its en.ini. Empty when Strings is not set.
    std::string StringFile() const;
    // The catalogue: [Host] Catalogue as a PostgreSQL URI as written, else its database file
    // ("catalogue.db" in the profile when unset).
    std::string CatalogueLocation() const;
    // How long a run waits for another's lock on the catalogue: [Host] CatalogueBusyTimeout in
    // milliseconds, 5000 when unset.
    int CatalogueBusyTimeoutMs() const;
    // Every key of host.ini with the full Linux path it names, in file order.
    std::vector<std::pair<std::string, std::string>> Files() const;

private:
    HostProfile() = default;
    std::string HostIni() const { return m_folder + "/host.ini"; }
    bool OpenFolder(const std::string& folder, bool create, std::string* error);
    // False with a reason, and nothing created or mapped, when the map cannot be used.
    bool MapDrives(std::string* error) const;
    std::string m_folder;
    std::string m_openError;
};
