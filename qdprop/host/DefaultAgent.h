// Who operates the library's windows when the host installed no agent: the view, the real
// windows on the display, loaded from the library's own folder as the other siblings are.
#pragma once

#include <string>

// True when the desktop has an agent, the host's or (installed now, for the rest of the
// process) the view's, that can operate windows for the calling thread. False with a one-line
// reason otherwise: no view library beside this one, the view cannot show windows (no
// display), or the agent refuses the thread (the view, called from a thread other than the
// one running the host's Qt application).
bool EnsureAgent(std::string* whyNot);
