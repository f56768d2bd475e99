// A benchmark aid: with QDPROP_QUIT_WHEN_MAPPED=1 in the environment, the application quits once
// its first window is on the screen, mapped and painted, as if its host had called
// QApplication::quit() then (the open windows end as Cancel). A start-up benchmark times a whole
// run from exec to the window on the screen this way, and a plain Qt program that installs the
// same filter ends at the same moment.
#pragma once

class QCoreApplication;

namespace view {

// Installs the filter on `app` when the environment asks for it; otherwise does nothing.
void QuitWhenMappedIfAsked(QCoreApplication* app);

}  // namespace view
