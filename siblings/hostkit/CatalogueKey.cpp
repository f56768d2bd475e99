/*
 * Turns a host path into its catalogue key, and a key back into a path to show. CatalogueKeyOf
 * asks first whether the path is the server's, and only then resolves drives and links. For the
 * display and for the search in another case, the leading "/" alone tells a local key.
 */
#include "CatalogueKey.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "Hostkit.h"
#include "platform/win32/DriveNamespace.h"

namespace fs = std::filesystem;

std::optional<std::string> CatalogueKeyOf(std::wstring_view path) {
    const std::wstring wide(path);
    if (wide.empty()) {
        return std::nullopt;
    }
    if (QDC_IsFileInServer(wide.c_str()) != 0) {
        std::wstring server = wide;
        std::replace(server.begin(), server.end(), L'\\', L'/');
        while (server.size() > 1 && server.back() == L'/') {
            server.pop_back();
        }
        return win32::Narrow(server);
    }
    const std::optional<std::string> linux = win32::DriveNamespace::Instance().Resolve(wide);
    if (!linux) {
        return std::nullopt;
    }
    std::error_code ec;
    // Resolves links in the part of the path that exists and keeps the rest as named, so a file
    // already gone still gets a key.
    fs::path canonical = fs::weakly_canonical(*linux, ec);
    if (ec) {
        canonical = fs::path(*linux).lexically_normal();
    }
    std::string key = canonical.string();
    while (key.size() > 1 && key.back() == '/') {
        key.pop_back();
    }
    return key;
}

std::string CatalogueKeyNoCase(std::string_view key) {
    return win32::Narrow(win32::ToLowerCase(win32::Widen(key)));
}

std::wstring CatalogueDisplayPath(const std::string& key) {
    if (!IsLocalCatalogueKey(key)) {
        return win32::Widen(key);
    }
    return win32::DriveNamespace::Instance().ToDrivePath(key);
}

bool IsLocalCatalogueKey(std::string_view key) {
    return !key.empty() && key.front() == '/';
}

bool MayFindInOtherCase(const std::string& key) {
    struct stat st {};
    // lstat does not follow links, so a link whose target is gone still counts as a file here.
    return !IsLocalCatalogueKey(key) || lstat(key.c_str(), &st) != 0;
}
