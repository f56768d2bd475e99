/*
 * Fills a Qt file dialog from the model dialog's controls and filter, runs it, and maps the choice
 * back. DriveNamespace translates both ways: the folder field's drive path to a Linux path going
 * in, the selected path to a drive path coming out.
 */
#include "FileChooser.h"

#include <QDir>
#include <QFileDialog>

#include "ViewRuntime.h"
#include "platform/afx/FileDialog.h"
#include "platform/win32/DriveNamespace.h"

namespace view {

QStringList NameFilters(const std::wstring& filter) {
    const QStringList parts = QString::fromStdWString(filter).split('|');
    QStringList filters;
    // Parts are read in pairs, so a last description without a partner is dropped;
    // "Sound|*.wav;*.mp3||" gives the one filter "Sound (*.wav *.mp3)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty()) {
            break;  // "||" ends the filter
        }
        QString patterns = parts[i + 1];
        patterns = patterns.replace(';', ' ').simplified();
        if (patterns.isEmpty()) {  // a description without patterns offers nothing
            continue;
        }
        // "WAV Files (*.wav)" names its patterns already: they are not said twice.
        const QString named = " (" + patterns + ")";
        filters << (parts[i].endsWith(named) ? parts[i] : parts[i] + named);
    }
    return filters;
}

std::string ChooseFile(HWND fileDialog, QWidget* owner) {
    const win32::DriveNamespace& drives = win32::DriveNamespace::Instance();
    QFileDialog dialog(owner, QString::fromStdWString(fileDialog->text));
    // Set ahead of the other properties, as Qt asks, because it decides which dialog they apply
    // to.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setFont(DialogFont());
    const std::wstring folder = WindowText(GetDlgItem(fileDialog, IDC_FILEDIALOG_FOLDER));
    const auto linuxFolder = folder.empty() ? std::nullopt : drives.Resolve(folder);
    // An empty folder field, or a folder that does not resolve, leaves the dialog starting in the
    // process's current directory.
    dialog.setDirectory(linuxFolder ? QString::fromStdString(*linuxFolder) : QDir::currentPath());
    if (const auto* model = dynamic_cast<const CFileDialog*>(CWnd::FromHandlePermanent(fileDialog)); model != nullptr) {
        const QStringList filters = NameFilters(model->Filter().Str());
        if (!filters.isEmpty()) {
            dialog.setNameFilters(filters);
        }
    }
    const std::wstring name = WindowText(GetDlgItem(fileDialog, IDC_FILEDIALOG_NAME));
    if (!name.empty()) {
        // Comes after setDirectory so that a bare file name is selected within that folder.
        dialog.selectFile(QString::fromStdWString(name));
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return "cancel";
    }
    return win32::Narrow(drives.ToDrivePath(dialog.selectedFiles().front().toStdString()));
}

}  // namespace view
