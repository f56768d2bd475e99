/*
 * Fills a folder record from a drive path in one pass: trim, check, reset, then date. The checks
 * come before the reset, so a false result leaves the caller's record untouched. A folder whose
 * date cannot be read still succeeds, with the date fields as the default record has them.
 */
#include "FolderRecord.h"

#include "DocumentRecord.h"
#include "platform/win32/DriveNamespace.h"
#include "platform/win32/FileApi.h"
#include "platform/win32/TimeApi.h"
#include "siblings/hostkit/Hostkit.h"

bool FillFolderRecord(const std::wstring& drivePath, FolderPropRecord& record, std::string* error) {
    std::wstring path = drivePath;
    while (path.size() > 3 && (path.back() == L'\\' || path.back() == L'/')) {
        path.pop_back();
    }
    if (path.size() >= static_cast<size_t>(kQdcBufferSize)) {
        *error = UnreadableFile(path);  // says that the path is too long
        return false;
    }
    WIN32_FIND_DATAW found;
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        *error = "no such folder: " + win32::Narrow(path);
        return false;
    }
    record = FolderPropRecord();
    record.strPath = path;
    record.strTitle = path;
    HANDLE find = FindFirstFileW(path.c_str(), &found);
    if (find != INVALID_HANDLE_VALUE) {
        FindClose(find);
        FILETIME local;
        SYSTEMTIME fields;
        if (FileTimeToLocalFileTime(&found.ftLastWriteTime, &local) &&
            FileTimeToSystemTime(&local, &fields)) {
            record.strYear.Format(L"%d", fields.wYear);
            record.strMonth.Format(L"%d", fields.wMonth);
            record.strDay.Format(L"%d", fields.wDay);
        }
    }
    return true;
}
