// A plain Qt message box, to compare with the library's under a screen reader
// (scripts/screen-reader-log.sh): a warning with the folder dialog's message and OK, built as
// a Qt program usually shows one.
#include <QApplication>
#include <QMessageBox>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMessageBox box(QMessageBox::Warning, "QDProp",
                    "Choose where this inbox brings documents from: press Settings... and tick an "
                    "e-mail folder or a fax folder.",
                    QMessageBox::Ok);
    return box.exec() == QMessageBox::Ok ? 0 : 1;
}
