/*
 * Maps a typed path to a drive path, checks that the file behind it can be read, and derives the
 * record's name, folder, type and dates. FillDocumentRecord works on a drive path such as
 * DrivePathOf gives and asks UnreadableFile for the reason when a path fails; NamedAsTyped can put
 * the typed path back into such a reason. Server documents take a separate branch, where a missing
 * local copy is no error.
 */
#include "DocumentRecord.h"

#include <cerrno>
#include <cstdlib>
#include <cwctype>
#include <filesystem>

#include "InputFile.h"
#include "platform/win32/DriveNamespace.h"
#include "platform/win32/FileApi.h"
#include "platform/win32/TimeApi.h"
#include "siblings/hostkit/Hostkit.h"

namespace {

struct TypeRow {
    const wchar_t* extension;
    int kind;
    const wchar_t* type;
};

// Extensions are in lower case and without the dot, because FillDocumentRecord lowers the name's
// extension and compares exactly.
constexpr TypeRow kTypes[] = {
    {L"jpg", kKindPicture, L"JPEG Image"},   {L"jpeg", kKindPicture, L"JPEG Image"},
    {L"jpe", kKindPicture, L"JPEG Image"},   {L"tif", kKindPicture, L"TIFF Image"},
    {L"tiff", kKindPicture, L"TIFF Image"},  {L"png", kKindPicture, L"PNG Image"},
    {L"bmp", kKindPicture, L"Bitmap Image"}, {L"gif", kKindPicture, L"GIF Image"},
    {L"webp", kKindPicture, L"WebP Image"},  {L"heic", kKindPicture, L"HEIF Image"},
    {L"heif", kKindPicture, L"HEIF Image"},  {L"wav", kKindSound, L"Wave Sound"},
    {L"mp3", kKindSound, L"MP3 Sound"},      {L"ogg", kKindSound, L"Ogg Sound"},
    {L"flac", kKindSound, L"FLAC Sound"},    {L"pdf", kKindDocument, L"PDF Document"},
    {L"txt", kKindDocument, L"Text Document"}, {L"doc", kKindDocument, L"Word Document"},
    {L"docx", kKindDocument, L"Word Document"}, {L"xls", kKindDocument, L"Spreadsheet"},
    {L"xlsx", kKindDocument, L"Spreadsheet"},
};

std::wstring Upper(std::wstring s) {
    for (wchar_t& c : s) {
        c = static_cast<wchar_t>(std::towupper(c));
    }
    return s;
}

// The fields keep their earlier text when the time cannot be converted. Numbers get no leading
// zero, so March is "3".
void SetDate(const FILETIME& utc, CString& year, CString& month, CString& day) {
    FILETIME local;
    SYSTEMTIME fields;
    if (!FileTimeToLocalFileTime(&utc, &local) || !FileTimeToSystemTime(&local, &fields)) {
        return;
    }
    year.Format(L"%d", fields.wYear);
    month.Format(L"%d", fields.wMonth);
    day.Format(L"%d", fields.wDay);
}

// Dates from the file when it can be found.
bool DateFromFile(const std::wstring& path, FilePropRecord& record) {
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW(path.c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) {
        return false;
    }
    FindClose(find);
    SetDate(found.ftCreationTime, record.strYear, record.strMonth, record.strDay);
    SetDate(found.ftLastWriteTime, record.strModYear, record.strModMonth, record.strModDay);
    return true;
}

std::string Shortened(const std::wstring& path) {
    constexpr size_t kShown = 80;
    return win32::Narrow(path.size() <= kShown ? path : path.substr(0, kShown)) +
           (path.size() <= kShown ? "" : "...");
}

}  // namespace

// The length is checked before the path is resolved: a path of kQdcBufferSize characters leaves no
// room for the terminating null in the host's buffers.
std::string UnreadableFile(const std::wstring& drivePath) {
    if (drivePath.size() >= static_cast<size_t>(kQdcBufferSize)) {
        return "the path is too long (" + std::to_string(drivePath.size()) +
               " characters; the host's paths hold at most " +
               std::to_string(kQdcBufferSize - 1) + "): " + Shortened(drivePath);
    }
    const auto linux = win32::DriveNamespace::Instance().Resolve(drivePath);
    if (!linux) {
        return "no such file: " + win32::Narrow(drivePath);
    }
    bool exists = false;
    if (const auto kind = NotARegularFile(*linux, &exists)) {
        return win32::Narrow(drivePath) + " is " + *kind + ", not a regular file";
    }
    if (!exists) {
        // errno is still the one stat set inside NotARegularFile; a call placed between the two
        // could overwrite it and change the message.
        return errno == ENAMETOOLONG ? "the path is too long: " + Shortened(drivePath)
                                     : "no such file: " + win32::Narrow(drivePath);
    }
    return std::string();
}

// Only the first occurrence is replaced. A message whose path was cut by Shortened, past 80
// characters, does not contain the full drive path and comes back unchanged.
std::string NamedAsTyped(const std::string& message, const std::string& typed,
                         const std::wstring& drivePath) {
    const std::string drive = win32::Narrow(drivePath);
    const size_t at = message.find(drive);
    if (typed == drive || at == std::string::npos) {
        return message;
    }
    return message.substr(0, at) + typed + " (" + drive + ")" + message.substr(at + drive.size());
}

// The tests run in order: home folder, drive letter, server path, and whatever is left counts as a
// Linux path. A name such as "~bob/a.jpg" is not expanded, as only "~" alone or before a slash is.
std::wstring DrivePathOf(const std::string& typed) {
    std::string argument = typed;
    if (const char* home = std::getenv("HOME");
        home != nullptr && *home != 0 && (typed == "~" || typed.rfind("~/", 0) == 0)) {
        argument = home + typed.substr(1);
    }
    const std::wstring wide = win32::Widen(argument);
    if (wide.size() >= 2 && wide[1] == L':' && std::iswalpha(wide[0])) {
        return wide;
    }
    if (QDC_IsFileInServer(wide.c_str()) != 0) {
        return wide;
    }
    std::error_code ec;
    // Relative input is resolved against the current folder, and "." and ".." are removed in the
    // text alone, without following symbolic links: /home/me/../a.jpg becomes Z:\home\a.jpg.
    std::wstring linux = win32::Widen(std::filesystem::absolute(argument, ec).lexically_normal().string());
    for (wchar_t& c : linux) {
        if (c == L'/') {
            c = L'\\';
        }
    }
    return L"Z:" + linux;
}

// A false result may leave the record partly filled: name, folder, kind and type are set before
// the file is looked at.
bool FillDocumentRecord(const std::wstring& drivePath, FilePropRecord& record, std::string* error) {
    if (drivePath.size() >= static_cast<size_t>(kQdcBufferSize)) {
        *error = UnreadableFile(drivePath);
        return false;
    }
    const bool server = QDC_IsFileInServer(drivePath.c_str()) != 0;
    const size_t cut = drivePath.find_last_of(server ? L"/" : L"\\/");
    const std::wstring name = cut == std::wstring::npos ? drivePath : drivePath.substr(cut + 1);
    if (name.empty()) {
        *error = "not a document path: " + win32::Narrow(drivePath);
        return false;
    }
    record.strName = name;
    // The folder keeps its final separator, so the local full path (folder and name joined) is
    // the document's path, on the server too.
    record.strFolder = cut == std::wstring::npos ? L"" : drivePath.substr(0, cut + 1);

    const size_t dot = name.find_last_of(L'.');
    const std::wstring extension = dot == std::wstring::npos ? L"" : win32::ToLowerCase(name.substr(dot + 1));
    record.nKind = kKindDocument;
    // a.tar.gz gets "GZ File", and a name with no dot or a final dot gets "File"; a matching row
    // of kTypes replaces this text.
    record.strImageType = extension.empty() ? L"File" : Upper(extension) + L" File";
    for (const TypeRow& row : kTypes) {
        if (extension == row.extension) {
            record.nKind = row.kind;
            record.strImageType = row.type;
        }
    }

    if (server) {
        wchar_t local[kQdcBufferSize] = {};
        QDC_ServerFileNameToLocalFileName(drivePath.c_str(), local, 0);
        // A server document need not have a local copy, but one that is there is read.
        if (local[0] != 0 && GetFileAttributesW(local) != INVALID_FILE_ATTRIBUTES) {
            if (const std::string problem = UnreadableFile(local); !problem.empty()) {
                *error = problem;
                return false;
            }
        }
        // Without a local copy the dates stay as they were and the document is still accepted.
        DateFromFile(local, record);
        return true;
    }
    // Tested before UnreadableFile, which would also refuse a folder but without naming the
    // command to use.
    const DWORD attributes = GetFileAttributesW(drivePath.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        *error = "a folder, not a document: " + win32::Narrow(drivePath) + " (use qdprop folder)";
        return false;
    }
    if (const std::string problem = UnreadableFile(drivePath); !problem.empty()) {
        *error = problem;
        return false;
    }
    if (!DateFromFile(drivePath, record)) {
        *error = "no such file: " + win32::Narrow(drivePath);
        return false;
    }
    return true;
}
