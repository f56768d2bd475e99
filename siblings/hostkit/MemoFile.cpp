/*
 * Works out which file holds a document's voice memo; it computes paths and creates no file.
 * MemoFileOf asks the catalogue first and falls through to StoredMemoFileByRule when there is no
 * key, catalogue, record or memo name, or on a CatalogueError. That step tries the rule's name for
 * the path as given, then for the path the catalogue shows. The result can name a file that is not
 * there.
 */
#include "MemoFile.h"

#include <unistd.h>

#include <cstdint>
#include <cwchar>

#include "Catalogue.h"
#include "CatalogueKey.h"
#include "HostProfile.h"
#include "platform/win32/DriveNamespace.h"

namespace {

// 64-bit FNV-1a over the code points: the same name for the same path on every run.
uint64_t StableHash(const std::wstring& s) {
    uint64_t h = 0xcbf29ce484222325ULL;
    for (wchar_t c : s) {
        auto v = static_cast<uint32_t>(c);
        // Each character is fed in as four bytes, lowest first, by shifting, so the hash does not
        // depend on the machine's byte order. Memos are found again by this value: changing it
        // would lose those already stored by rule.
        for (int i = 0; i < 4; ++i) {
            h ^= v & 0xFF;
            h *= 0x100000001b3ULL;
            v >>= 8;
        }
    }
    return h;
}

bool Exists(const std::wstring& drivePath) {
    const std::optional<std::string> file = win32::DriveNamespace::Instance().Resolve(drivePath);
    return file && access(file->c_str(), F_OK) == 0;
}

}  // namespace

std::wstring MemoFileByRule(const std::wstring& documentPath) {
    std::wstring folder = HostProfile::Current().Value(L"Host", L"MemoFolder");
    if (folder.empty() || documentPath.empty()) {
        return std::wstring();
    }
    if (folder.back() != L'\\' && folder.back() != L'/') {
        folder += L'\\';
    }
    const size_t sep = documentPath.find_last_of(L"\\/");
    const std::wstring name = sep == std::wstring::npos ? documentPath : documentPath.substr(sep + 1);
    // Sixteen hex digits and the terminator; the zero padding keeps the length fixed.
    wchar_t hash[17];
    // The hash covers the whole path, so documents of the same name in different folders get
    // different memo files.
    std::swprintf(hash, 17, L"%016llx",
                  static_cast<unsigned long long>(StableHash(win32::ToLowerCase(documentPath))));
    return folder + name + L"-" + hash + L".wav";
}

std::wstring StoredMemoFileByRule(const std::wstring& documentPath) {
    const std::wstring asGiven = MemoFileByRule(documentPath);
    if (asGiven.empty() || Exists(asGiven)) {
        return asGiven;
    }
    if (const std::optional<std::string> key = CatalogueKeyOf(documentPath)) {
        const std::wstring asShown = MemoFileByRule(CatalogueDisplayPath(*key));
        if (asShown != asGiven && Exists(asShown)) {
            return asShown;
        }
    }
    return asGiven;
}

bool MemoFileExists(const std::wstring& memoFile) {
    return !memoFile.empty() && Exists(memoFile);
}

std::wstring MemoFileOf(const std::wstring& documentPath) {
    const HostProfile& profile = HostProfile::Current();
    const std::optional<std::string> key = CatalogueKeyOf(documentPath);
    if (key) {
        CatalogueOptions options;
        options.create = false;
        options.write = false;
        options.verify = false;
        options.busyTimeoutMs = profile.CatalogueBusyTimeoutMs();
        try {
            const std::unique_ptr<Catalogue> catalogue = Catalogue::Open(profile.CatalogueLocation(), options);
            if (catalogue) {
                if (const auto record = catalogue->Find(*key); record && !record->memoFile.empty()) {
                    // The catalogue's answer is returned without a look at the disk; only the
                    // rule's names are tested for existence.
                    return win32::Widen(record->memoFile);
                }
            }
        } catch (const CatalogueError&) {
            // The host tool refuses a bad catalogue before any window shows; here the rule answers.
        }
    }
    return StoredMemoFileByRule(documentPath);
}
