// The host services about documents, voice memos and working files, answered from the host
// profile and the file system.
#include <sys/stat.h>
#include <unistd.h>

#include <cwctype>
#include <sstream>
#include <string>

#include "HostBuffer.h"
#include "HostProfile.h"
#include "Hostkit.h"
#include "MemoFile.h"
#include "ServerPaths.h"
#include "platform/win32/DriveNamespace.h"
#include "platform/win32/FileApi.h"
#include "platform/win32/RegularFile.h"

namespace {

// The server list holds one path a line; a list this long is no list of a real server.
constexpr size_t kMaxListBytes = 64u << 20;

// The list file's text, at most kMaxListBytes of it; empty for a FIFO, a device or a folder.
// A list cut at the bound loses its cut last line, so no shortened path is ever matched.
std::string ReadListFile(const std::string& path) {
    std::string text;
    const int fd = win32::OpenRegularFile(path);
    if (fd < 0) {
        return text;
    }
    const win32::BoundedRead read = win32::ReadUpTo(fd, kMaxListBytes, &text);
    close(fd);
    if (read != win32::BoundedRead::Ok) {
        const size_t end = text.find_last_of('\n');
        // A text "A\nB\nC" has its last newline at index 3, so erasing from 4 leaves "A\nB\n"; a
        // text without a newline is dropped entirely.
        text.erase(end == std::string::npos ? 0 : end + 1);
    }
    return text;
}

size_t LastSeparator(const std::wstring& path) {
    return path.find_last_of(L"\\/");
}

// A path without a separator is its own file name, and one that ends in a separator gives an empty
// name.
std::wstring FileNameOf(const std::wstring& path) {
    const size_t sep = LastSeparator(path);
    return sep == std::wstring::npos ? path : path.substr(sep + 1);
}

// Besides blanks this takes off the "\r" that getline leaves on lines ending in CR LF, so a list
// written that way still matches.
std::wstring Trim(const std::wstring& s) {
    size_t b = 0;
    size_t e = s.size();
    while (b < e && std::iswspace(static_cast<wint_t>(s[b]))) {
        ++b;
    }
    while (e > b && std::iswspace(static_cast<wint_t>(s[e - 1]))) {
        --e;
    }
    return s.substr(b, e - b);
}

// wcstol gives 0 for a missing, empty or non-numeric value, so a flag is on only when its value
// begins with a nonzero number: "1" and "-1" give 1, "yes" gives 0.
int HostFlag(const wchar_t* key) {
    return std::wcstol(HostProfile::Current().Value(L"Host", key).c_str(), nullptr, 10) != 0 ? 1
                                                                                             : 0;
}

}  // namespace

extern "C" {

int QDC_IsFileExist(LPCWSTR path, int) {
    if (path == nullptr || *path == 0) {
        return 0;
    }
    const DWORD attributes = GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0
               ? 1
               : 0;
}

int QDC_IsPathWriteable(LPCWSTR path) {
    if (path == nullptr || *path == 0) {
        return 0;
    }
    // The checks below need the Linux path; a drive path that does not resolve counts as not
    // writeable.
    const auto real = win32::DriveNamespace::Instance().Resolve(path);
    struct stat st {};
    if (!real || stat(real->c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        return 0;
    }
    // The permission bits decide, so a folder made read-only counts as such for every user.
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        return 0;
    }
    // access decides for the user running the process. For root it ignores the permission bits,
    // which is why they are tested on their own first.
    return access(real->c_str(), W_OK) == 0 ? 1 : 0;
}

int QDC_IsSupportCategory() {
    return HostFlag(L"SupportCategory");
}

int QDC_IsSupportVoiceMemo() {
    return HostFlag(L"SupportVoiceMemo");
}

// FillHostBuffer is given no size, so a buffer shorter than kQdcBufferSize is refused before
// anything is written. The answer is a path only: it can name a memo that does not exist yet.
int QDC_DBGetPropertyInfo(LPCWSTR localPath, int property, LPWSTR buffer, int size) {
    if (localPath == nullptr || buffer == nullptr || property != kQdcPropertyVoiceMemo ||
        size < kQdcBufferSize || *localPath == 0) {
        return 0;
    }
    const std::wstring memo = MemoFileOf(localPath);
    if (memo.empty()) {
        return 0;
    }
    return FillHostBuffer(buffer, memo);
}

int QDC_GetServerAnnoWavFilePath(LPCWSTR serverPath, LPWSTR folder, LPWSTR name, LPWSTR path) {
    if (serverPath == nullptr) {
        return 0;
    }
    const std::wstring local = LocalCopyOf(serverPath);
    if (local.empty()) {
        return 0;
    }
    // The memo's place follows from the local copy, not from the server path, so without a local
    // copy there is nothing to split and the three buffers stay as they were.
    const std::wstring memo = ServerMemoOf(local);
    const size_t sep = LastSeparator(memo);
    FillHostBuffer(folder, memo.substr(0, sep));
    FillHostBuffer(name, memo.substr(sep + 1));
    // Folder and name are parts of the full path, so when this last fill fits, the two before it
    // fitted too, and its result can stand for all three.
    return FillHostBuffer(path, memo);
}

int QDC_IsServerFileExistInListFile(LPCWSTR serverPath, int flags) {
    if (serverPath == nullptr || *serverPath == 0) {
        return 0;
    }
    const std::wstring list = HostProfile::Current().Value(L"Server", L"ListFile");
    const auto real = win32::DriveNamespace::Instance().Resolve(list);
    if (list.empty() || !real) {
        return 0;
    }
    std::wstring wanted = serverPath;
    if ((flags & kQdcListVoiceMemo) != 0) {
        // The memo path is derived before the lowercasing below, so its extension is compared
        // without regard to case like the rest.
        wanted = ServerMemoOf(wanted);
    }
    wanted = win32::ToLowerCase(wanted);
    // The list is read anew on each call, so a changed file counts at once; the price is a full
    // read and a line-by-line search for each question.
    std::istringstream in(ReadListFile(*real));
    std::string line;
    while (std::getline(in, line)) {
        if (win32::ToLowerCase(Trim(win32::Widen(line))) == wanted) {
            return 1;
        }
    }
    return 0;
}

// Another identifier returns 0 and leaves the buffer untouched, unlike an unset WorkFolder, which
// goes through FillHostBuffer as an empty text.
int QDC_GetQDFilePath(int id, LPWSTR buffer) {
    if (id != kQdcWorkFolder) {
        return 0;
    }
    return FillHostBuffer(buffer, HostProfile::Current().Value(L"Host", L"WorkFolder"));
}

// The two identifiers share one pattern: each maps to a key of [Host], and the value is passed on
// as written in host.ini. Unknown identifiers do not touch the buffer.
int QDC_GetQDINIFileNameEx(int id, LPWSTR buffer) {
    switch (id) {
        case kQdcVoiceSettingsFile:
            return FillHostBuffer(buffer, HostProfile::Current().Value(L"Host", L"VoiceSettings"));
        case kQdcInboxLimitFile:
            return FillHostBuffer(buffer, HostProfile::Current().Value(L"Host", L"InboxLimit"));
        default:
            return 0;
    }
}

int QDC_GetNoPathName(LPCWSTR path, LPWSTR buffer) {
    if (path == nullptr) {
        // A null path is answered with an empty text, so the caller does not go on with what the
        // buffer held before.
        return FillHostBuffer(buffer, L"");
    }
    return FillHostBuffer(buffer, FileNameOf(path));
}

int QDC_GetPathName(LPCWSTR path, LPWSTR buffer) {
    if (path == nullptr) {
        return FillHostBuffer(buffer, L"");
    }
    const std::wstring p = path;
    const size_t sep = LastSeparator(p);
    // A bare file name such as "a.wav" has no folder part, so the answer is empty rather than the
    // name itself.
    if (sep == std::wstring::npos) {
        return FillHostBuffer(buffer, L"");
    }
    // "C:\a.wav" keeps its root "C:\"; "C:\Docs\a.wav" gives "C:\Docs".
    const bool driveRoot = sep == 2 && p.size() > 1 && p[1] == L':';
    return FillHostBuffer(buffer, p.substr(0, driveRoot ? sep + 1 : sep));
}
}
