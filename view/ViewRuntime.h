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
// The dialog font: DejaVu Sans at the largest pixel size whose average letter is at most 6
// pixels wide and whose line is at most 13 high, so that a text never needs more room than the
// model's base units of 6 x 12 gave it (at 9 pixels the average letter is 5.6 wide).
const QFont& DialogFont();

}  // namespace view
