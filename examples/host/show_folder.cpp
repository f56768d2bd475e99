// An example host: shows the property dialog of one folder and prints the record's fields that
// the library changed (whether the folder is an inbox lives in the host profile's registry).
//   show_folder FOLDER [PROFILE]    FOLDER: a drive path (C:\Docs, Z:\home\docs)
#include <qdprop/QDProp.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

namespace {
CWinApp theApp;  // the host program's application object

constexpr std::pair<const char*, CString FolderPropRecord::*> kWrittenBack[] = {
    {"strAuthor", &FolderPropRecord::strAuthor}, {"strKeywords", &FolderPropRecord::strKeywords},
    {"strMemo", &FolderPropRecord::strMemo},     {"strYear", &FolderPropRecord::strYear},
    {"strMonth", &FolderPropRecord::strMonth},   {"strDay", &FolderPropRecord::strDay}};
}  // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    const char* why = "usage: show_folder FOLDER [PROFILE]";
    if (argc < 2 || (argc > 2 && !QDPropSetProfileFolder(argv[2], &why))) {
        std::fprintf(stderr, "show_folder: %s\n", why);
        return 2;
    }
    std::wstring path(std::strlen(argv[1]), L'\0');
    const size_t length = std::mbstowcs(path.data(), argv[1], path.size());
    path.resize(length == static_cast<size_t>(-1) ? 0 : length);
    FolderPropRecord record;  // what the host knows of the folder; here only where it is
    record.strPath = path;
    record.strTitle = path;  // a title that names the folder gives the date when none is known
    const FolderPropRecord before = record;
    const int result = ShowFolderProp(&record);  // 1 for OK and Cancel, 0 when nothing showed
    std::printf("result %d\n", result);
    for (const auto& [name, field] : kWrittenBack) {
        if (record.*field != before.*field) {
            std::printf("changed %s = \"%ls\"\n", name, (record.*field).GetString());
        }
    }
    return result == 1 ? 0 : 1;
}
