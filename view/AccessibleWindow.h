// What a screen reader gets of the model's top-level windows: the role the model gives the
// window (a dialog or sheet a dialog, a message box an alert with its text as description)
// and the modal state while its loop runs; a sheet's pages inside its tabs (AccessiblePages.h).
// Controls keep Qt's own interfaces.
#pragma once

namespace view {

// Installs the interface factory once; later calls do nothing.
void InstallAccessibleWindows();

}  // namespace view
