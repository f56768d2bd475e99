// Who operates the windows of one run: the steps of the --script (without one, the default run
// that dumps every window and closes it), or with --gui a person on real windows.
#pragma once

#include <optional>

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
    // The person with --gui, else null.
    CAgent* Person() { return m_person; }
    // The script's steps (without --script, the default run's).
    CStepAgent& Steps() { return m_steps; }
    // Whether the script has not failed and has actions left to run.
    bool HasActionsLeft() const { return !m_steps.HasFailed() && m_steps.StepsLeft() > 0; }
    // The exit status when the script went wrong, with the reason told on standard error: a
    // failed action, a window it left open, or (with `actionsLeftAreBad`) actions it had left
    // when the windows closed; nothing when it went well.
    std::optional<int> Trouble(bool actionsLeftAreBad) const;

private:
    CStepAgent m_steps;
    CAgent* m_person = nullptr;  // with --gui
    bool m_expectFailed = false; // set by a failed `expect` while the steps run
};
