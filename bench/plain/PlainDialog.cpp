// A plain Qt dialog of the property sheet's controls, for the start-up benchmark
// (bench/window-startup.sh): tabs, and on them labels, line edits, a memo, a group box, push
// buttons, a check box, a combo box and a list, at the sheet's rectangles, in Qt's default font
// and style; OK and Cancel below. Built the way a Qt program usually builds a dialog: every page
// at once. With "first-page" only the first page's controls are built, as the sheet builds a page
// only when it is first shown.
//
// Shown like any window; with QDPROP_QUIT_WHEN_MAPPED=1 it quits once the window is on the
// screen, by the same filter the view installs, so the two programs end at the same moment.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <cstring>

#include "view/QuitWhenMapped.h"

namespace {

template <typename W, typename... Args>
W* Put(QWidget* parent, int x, int y, int w, int h, Args&&... args) {
    auto* widget = new W(std::forward<Args>(args)..., parent);
    widget->setGeometry(x, y, w, h);
    return widget;
}

void BuildInformation(QWidget* page) {
    Put<QLabel>(page, 12, 12, 97, 18, "Title :");
    Put<QLineEdit>(page, 114, 12, 291, 21, "sample.jpg")->setReadOnly(true);
    Put<QLabel>(page, 13, 43, 97, 18, "Category Type :");
    Put<QLineEdit>(page, 115, 43, 286, 21)->setReadOnly(true);
    Put<QLabel>(page, 12, 79, 97, 18, "Author :");
    Put<QLineEdit>(page, 114, 79, 265, 21)->setReadOnly(true);
    Put<QPushButton>(page, 382, 79, 22, 21, "+/-");
    Put<QLabel>(page, 12, 111, 97, 18, "Keywords :");
    Put<QLineEdit>(page, 114, 111, 265, 21)->setReadOnly(true);
    Put<QPushButton>(page, 382, 111, 22, 21, "+/-");
    Put<QLabel>(page, 12, 145, 97, 18, "Memo :");
    Put<QPlainTextEdit>(page, 112, 147, 291, 85);
    Put<QGroupBox>(page, 13, 243, 390, 79, "Voice Memo");
    Put<QPushButton>(page, 28, 277, 87, 24, "Add");
    Put<QPushButton>(page, 121, 277, 87, 24, "Record");
    Put<QPushButton>(page, 214, 277, 87, 24, "Play")->setEnabled(false);
    Put<QPushButton>(page, 309, 277, 87, 24, "Delete")->setEnabled(false);
    Put<QCheckBox>(page, 16, 337, 160, 16, "Read Only");
}

void BuildFileContent(QWidget* page) {
    const char* labels[] = {"File Name:", "Resolution:", "Image Type:", "Create Date:", "Modify Date",
                            "File Size:"};
    int y = 110;
    for (const char* label : labels) {
        Put<QLabel>(page, 16, y, 90, 18, label);
        Put<QLineEdit>(page, 110, y, 290, 18)->setReadOnly(true);
        y += 24;
    }
    Put<QLabel>(page, 16, 260, 60, 18, "Unit:");
    auto* unit = Put<QComboBox>(page, 80, 258, 90, 22);
    unit->addItems({"Pixel", "Inch", "Centimeter"});
    Put<QLabel>(page, 16, 16, 88, 70);
}

void BuildExif(QWidget* page) {
    auto* report = Put<QListWidget>(page, 12, 12, 390, 300);
    for (int i = 0; i < 30; ++i) {
        report->addItem(QString("Tag %1 : value").arg(i));
    }
    Put<QLabel>(page, 12, 330, 200, 18, "DSC00001.WAV");
    Put<QPushButton>(page, 310, 326, 87, 24, "Play Audio");
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    view::QuitWhenMappedIfAsked(&app);
    const bool firstPageOnly = argc > 1 && std::strcmp(argv[1], "first-page") == 0;

    QDialog dialog;
    dialog.setWindowTitle("File Property");
    dialog.resize(498, 475);
    auto* tabs = Put<QTabWidget>(&dialog, 6, 6, 486, 430);
    auto* information = new QWidget;
    auto* content = new QWidget;
    auto* exif = new QWidget;
    BuildInformation(information);
    if (!firstPageOnly) {
        BuildFileContent(content);
        BuildExif(exif);
    }
    tabs->addTab(information, "Information");
    tabs->addTab(content, "File Content");
    tabs->addTab(exif, "EXIF");
    auto* ok = Put<QPushButton>(&dialog, 336, 444, 75, 23, "OK");
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(Put<QPushButton>(&dialog, 417, 444, 75, 23, "Cancel"), &QPushButton::clicked, &dialog,
                     &QDialog::reject);
    dialog.show();
    return app.exec();
}
