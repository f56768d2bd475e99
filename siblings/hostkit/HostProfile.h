// The host profile: a folder holding what the host program keeps (host.ini, the string file,
// the drives, the settings files). Opening a folder that does not exist yet creates it as a
// fresh copy of the default profile. Opening a profile maps its drives into the drive namespace.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

class HostProfile {
public:
    // The open profile; on first use opens QDPROP_PROFILE or the user's own profile folder.
    static HostProfile& Current();

    // Opens (creating from the default profile when missing); false with a reason otherwise.
    bool Open(const std::string& folder, std::string* error);
    bool IsOpen() const { return !m_folder.empty(); }
    const std::string& Folder() const { return m_folder; }
    // The profile folder used when none is opened: $QDPROP_PROFILE, else the user's own.
    static std::string UserFolder();
    // The shipped profile that new ones are copied from.
    static std::string DefaultProfileFolder();

    // A value of host.ini, trimmed; empty when missing.
    std::wstring Value(const wchar_t* section, const wchar_t* key) const;
    // A value that names a Linux path, made absolute against the profile folder.
    std::string LinuxPathOf(const wchar_t* section, const wchar_t* key) const;
    // The catalogue's database file: [Host] Catalogue, "catalogue.db" in the profile when unset.
    std::string CatalogueFile() const;
    // How long a run waits for another's lock on the catalogue: [Host] CatalogueBusyTimeout in
    // milliseconds, 5000 when unset.
    int CatalogueBusyTimeoutMs() const;
    // Every key of host.ini with the full Linux path it names, in file order.
    std::vector<std::pair<std::string, std::string>> Files() const;

private:
    HostProfile() = default;
    std::string HostIni() const { return m_folder + "/host.ini"; }
    // False with a reason, and nothing created or mapped, when the map cannot be used.
    bool MapDrives(std::string* error) const;
    std::string m_folder;
};
