// Who operates the library's windows when the host installed no agent: the view, the real
// windows on the display, loaded from the library's own folder as the other siblings are.
#pragma once

#include <string>

// True when the desktop has an agent, the host's or (installed now, for the rest of the
// process) the view's. False with a one-line reason when there is none: no view library
// beside this one, or the view cannot show windows (no display).
bool EnsureAgent(std::string* whyNot);
