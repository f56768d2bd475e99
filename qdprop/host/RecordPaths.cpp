#include "RecordPaths.h"

CString LocalFullPath(const FilePropRecord& record) { return record.strFolder + record.strName; }

CString ServerPath(const FilePropRecord& record) {
    // A folder that ends with its "/" (so that the local full path works too) gets no second.
    const CString& folder = record.strFolder;
    const bool separated = !folder.IsEmpty() && folder[folder.GetLength() - 1] == L'/';
    return folder + (separated ? L"" : L"/") + record.strName;
}

CString PreviewPath(const FilePropRecord& record) {
    CString folder = record.strFolder;
    const wchar_t separator = folder.Find(L'/') >= 0 ? L'/' : L'\\';
    if (!folder.IsEmpty()) {
        const wchar_t last = folder[folder.GetLength() - 1];
        if (last == L'\\' || last == L'/') {
            folder = folder.Left(folder.GetLength() - 1);
        }
    }
    return folder + separator + record.strName;
}
