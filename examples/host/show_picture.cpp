// An example host: shows the property sheet of one picture, hears the read-only message and
// prints the record's fields that the library changed.
//   show_picture PICTURE [PROFILE]    PICTURE: a drive path (C:\Docs\a.jpg, Z:\home\a.jpg) or
//                                     a path on the host's server (srv/a/e.jpg)
#include <qdprop/QDProp.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

namespace {
class MainWindow : public CWnd {  // the host's main window: the library's messages come here
  public:
    MainWindow() { Attach(CreateWindowRecord(WindowClass::Frame, nullptr, 0, L"Host", 0, {})); }
    ~MainWindow() override { ::DestroyWindow(Detach()); }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_QD_READONLY_CHANGED) {
            std::printf("message %u: read-only %s\n", message, wParam != 0 ? "set" : "cleared");
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

CWinApp theApp;  // the host program's application object: m_pMainWnd hears the library

constexpr std::pair<const char*, CString FilePropRecord::*> kWrittenBack[] = {
    {"strAuthor", &FilePropRecord::strAuthor}, {"strKeywords", &FilePropRecord::strKeywords},
    {"strMemo", &FilePropRecord::strMemo},     {"strYear", &FilePropRecord::strYear},
    {"strMonth", &FilePropRecord::strMonth},   {"strDay", &FilePropRecord::strDay}};
}  // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    const char* why = "usage: show_picture PICTURE [PROFILE]";
    if (argc < 2 || (argc > 2 && !QDPropSetProfileFolder(argv[2], &why))) {
        std::fprintf(stderr, "show_picture: %s\n", why);
        return 2;
    }
    std::wstring path(std::strlen(argv[1]), L'\0');
    const size_t length = std::mbstowcs(path.data(), argv[1], path.size());
    path.resize(length == static_cast<size_t>(-1) ? 0 : length);
    FilePropRecord record;  // what the host knows of the picture; here only where it is
    record.nKind = kKindPicture;
    const size_t cut = path.find_last_of(L"\\/") + 1;  // a server path separates with "/"
    record.strFolder = path.substr(0, cut);             // ends with the separator
    record.strName = path.substr(cut);
    const FilePropRecord before = record;
    MainWindow window;
    theApp.m_pMainWnd = &window;
    const int result = ShowFileProp(&window, &record, TRUE);
    std::printf("result %d\n", result);
    for (const auto& [name, field] : kWrittenBack) {
        if (record.*field != before.*field) {
            std::printf("changed %s = \"%ls\"\n", name, (record.*field).GetString());
        }
    }
    QDPropDeleteBitmap(record.hDib);  // a server picture's bitmap is the host's to release
    return result == 1 ? 0 : 1;
}
