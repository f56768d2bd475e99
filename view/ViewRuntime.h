// Qt for the view, started once per process: the host's application object when it has one,
// else one of our own (offscreen when there is no display and only pictures are wanted).
#pragma once

#include <QFont>
#include <string>

class QApplication;

namespace view {

// Why real windows cannot be shown here, or empty when they can.
std::string DisplayProblem();
// The widget application, started when needed; null with *why set when Qt cannot start
// (a host application that is no widget application).
QApplication* EnsureApplication(bool offscreenWithoutDisplay, std::string* why);
// The dialog font: DejaVu Sans at the pixel size whose average letter is 6 pixels wide and whose
// line is at most 13 high, as the model's base units of 6 x 12 assume.
const QFont& DialogFont();

}  // namespace view
