// The real file dialog for the model's open-file dialog: it starts in the folder of the
// dialog's initial drive path, offers the dialog's filter, and answers a drive path.
#pragma once

#include <QStringList>
#include <string>

#include "platform/afx/WindowModel.h"

class QWidget;

namespace view {

// The chosen file as a drive path in UTF-8, or "cancel"; shown modal over `owner`.
std::string ChooseFile(HWND fileDialog, QWidget* owner);
// The filter "Description|pattern;pattern|...||" as the file dialog's name filters.
QStringList NameFilters(const std::wstring& filter);

}  // namespace view
