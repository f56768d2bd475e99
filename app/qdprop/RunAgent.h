// Who operates the windows of one run: the steps of the --script (without one, the default run
// that dumps every window and closes it), or with --gui a person on real windows.
#pragma once

#include "RunOptions.h"
#include "platform/afx/StepAgent.h"

class RunAgent {
public:
    // Throws BadInput for a script that does not parse, --gui with --script, --gui without a
    // display, or a --screenshot folder that cannot be made.
    explicit RunAgent(const RunOptions& options);
    RunAgent(const RunAgent&) = delete;
    RunAgent& operator=(const RunAgent&) = delete;

    // The agent that operates the windows; valid while this object lives.
    CAgent* Operator();
    // After the call: 0 when the script ran whole and left no window open, else the tool's exit
    // status, with the reason told on standard error.
    int Outcome() const;

private:
    CStepAgent m_steps;
    CAgent* m_person = nullptr;  // with --gui
    bool m_expectFailed = false; // set by a failed `expect` while the steps run
};
