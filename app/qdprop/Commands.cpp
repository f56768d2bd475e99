/*
 * Runs the property dialogs of a document or a folder, prints a picture's EXIF report and lists
 * the profile's files. RunFile and RunFolder each give RecordRun a callback that fills the record
 * and names its place in the catalogue, then find the dialog's entry point in the library and pass
 * ShowAndReport a LibraryCall that says how to show it and what counts as confirmed. RunShow
 * chooses between these two by the path's attributes. RunShow, RunExif and RunProfile open the
 * profile themselves before anything else.
 */
#include "Commands.h"

#include <iostream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "DocumentRecord.h"
#include "FolderRecord.h"
#include "LibraryModule.h"
#include "MemoFiles.h"
#include "PictureFacts.h"
#include "RecordRun.h"
#include "ToolProfile.h"
#include "platform/win32/DriveNamespace.h"
#include "platform/win32/FileApi.h"
#include "qdprop/exif/Exif.h"
#include "qdprop/exif/ExifPaths.h"
#include "qdprop/exif/ExifReport.h"
#include "siblings/hostkit/HostProfile.h"
#include "siblings/hostkit/Hostkit.h"
#include "siblings/hostkit/MemoFile.h"

namespace {

using ShowFolderPropFn = int (*)(FolderPropRecord*);

// Having a local name is not enough, the file must be there too. The buffer is looked at only
// after the translation reported a result above 0.
bool HasLocalCopy(const std::wstring& serverPath) {
    wchar_t local[kQdcBufferSize] = {};
    return QDC_ServerFileNameToLocalFileName(serverPath.c_str(), local, 0) > 0 &&
           QDC_IsFileExist(local, 0) != 0;
}

// Loads the library and finds one of its entry points.
template <typename Fn>
Fn EntryPoint(LibraryModule& library, const char* name) {
    std::string error;
    if (!library.Load(&error)) {
        throw std::runtime_error(error);
    }
    Fn fn = nullptr;
    // Fn has to match the function's real signature, as a symbol is found by name alone. The
    // caller keeps `library` alive for as long as it uses the pointer.
    if (!library.SymbolAs(name, fn)) {
        throw std::runtime_error(std::string("libqdprop.so does not export ") + name);
    }
    return fn;
}

}  // namespace

int RunFile(const RunOptions& o) {
    // Declared before `run` and so destroyed after it: the record inside `run` holds the bitmap
    // and image handles taken from here.
    HostPictureObjects hostObjects;
    // This and `server` are set in the callback and read again for call.memoFile, so the callback
    // must have run by then.
    std::wstring drivePath;
    bool server = false;
    RecordRun<FilePropRecord> run(o, [&](FilePropRecord& record) {
        std::string error;
        drivePath = DrivePathOf(o.path);
        if (!FillDocumentRecord(drivePath, record, &error)) {
            throw BadInput(NamedAsTyped(error, o.path, drivePath));
        }
        FillPictureFacts(drivePath, record);
        if ((o.hostBitmap && !hostObjects.MakeBitmap(drivePath, &error)) ||
            (o.hostImage && !hostObjects.MakeImage(drivePath, &error))) {
            throw BadInput(NamedAsTyped(error, o.path, drivePath));
        }
        record.hDib = hostObjects.Bitmap();
        record.pImage = hostObjects.Image();
        server = QDC_IsFileInServer(drivePath.c_str()) != 0;
        // The last value adds the size and date fields to what the catalogue keeps. A local copy
        // is looked for only when the document is on the server.
        return CataloguePlace{drivePath, RecordKind::Document, server && !HasLocalCopy(drivePath)};
    });
    FilePropRecord& record = run.Record();
    LibraryModule library;
    const auto show = EntryPoint<ShowFilePropFn>(library, "ShowFileProp");
    const MemoFiles memo(record.strFolder.Str(), record.strName.Str());
    LibraryCall call;
    call.show = [&](CWnd* host) {
        const int result = show(host, &record, o.allowMemoEdit);
        // Read back after the call because the library works on the record through a pointer and
        // can leave another handle in hDib.
        hostObjects.Adopt(record.hDib);
        return result;
    };
    // Only an answer of 1 counts here; how the window ended is ignored, the reverse of RunFolder.
    call.confirmed = [](int result, bool) { return result == 1; };
    // A server document gets no memo file name, just as RunCatalogueMove gives it no memo to move.
    call.memoFile = server ? std::wstring() : MemoFileOf(drivePath);
    call.memo = &memo;
    return run.ShowAndReport(call);
}

int RunFolder(const RunOptions& o) {
    RecordRun<FolderPropRecord> run(o, [&](FolderPropRecord& record) {
        std::string error;
        const std::wstring drivePath = DrivePathOf(o.path);
        if (!FillFolderRecord(drivePath, record, &error)) {
            throw BadInput(NamedAsTyped(error, o.path, drivePath));
        }
        // The place is the path that FillFolderRecord put into the record, not the drivePath
        // above.
        return CataloguePlace{record.strPath.Str(), RecordKind::Folder, false};
    });
    LibraryModule library;
    const auto show = EntryPoint<ShowFolderPropFn>(library, "ShowFolderProp");
    LibraryCall call;
    call.show = [&](CWnd*) { return show(&run.Record()); };
    // The folder dialog answers 1 whatever closed it: OK is told by how its window ended.
    call.confirmed = [](int, bool endedWithOk) { return endedWithOk; };
    return run.ShowAndReport(call);
}

int RunShow(const std::string& profile, const std::string& path) {
    OpenProfile(profile);
    const DWORD attributes = GetFileAttributesW(DrivePathOf(path).c_str());
    RunOptions options;
    options.profile = profile;
    options.path = path;
    options.gui = true;
    // INVALID_FILE_ATTRIBUTES has all bits set, so the directory test alone would take a missing
    // path for a folder. Such a path goes to RunFile, whose filling step reports the error.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return RunFolder(options);
    }
    return RunFile(options);
}

int RunExif(const std::string& folder, const std::string& path, ExifForm form) {
    OpenProfile(folder);
    const std::wstring drivePath = DrivePathOf(path);
    const DWORD attributes = GetFileAttributesW(drivePath.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        throw BadInput(NamedAsTyped("a folder, not a picture: " + win32::Narrow(drivePath), path,
                                    drivePath));
    }
    if (const std::string problem = UnreadableFile(drivePath); !problem.empty()) {
        throw BadInput(NamedAsTyped(problem, path, drivePath));
    }
    CExif exif;
    ExifInfoRecord record;
    // A failed read is not an error: both forms then report nothing, the JSON one as an empty
    // array, and return 1.
    const bool read = exif.ReadExifInfo(drivePath.c_str(), &record) != FALSE;
    // The labels are looked up from the picture's own folder.
    const ExifLabelLookup labels = ExifLabelFile(FolderOf(drivePath));
    switch (form) {
        case ExifForm::Text: {
            const std::string report = read ? win32::Narrow(ExifReportText(record, labels)) : "";
            std::cout << report << std::flush;
            return report.empty() ? 1 : 0;
        }
        case ExifForm::Json: {
            nlohmann::ordered_json lines = nlohmann::ordered_json::array();
            for (const ExifReportLine& line : read ? ExifReportLines(record, labels)
                                                   : std::vector<ExifReportLine>()) {
                lines.push_back({{"tag", line.tag},
                                 {"label", win32::Narrow(line.label)},
                                 {"value", win32::Narrow(line.value)}});
            }
            // With the replace handler, bytes that are not valid UTF-8 come out as replacement
            // characters; the default handler would throw and lose the whole report.
            std::cout << lines.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n"
                      << std::flush;
            return lines.empty() ? 1 : 0;
        }
    }
    return 1;
}

int RunProfile(const std::string& folder) {
    OpenProfile(folder);
    for (const auto& [key, path] : HostProfile::Current().Files()) {
        std::cout << key << " = " << path << "\n";
    }
    return 0;
}
