// An agent that operates windows by a list of steps, each run on the window then on top. A
// step that opens a modal window (a click on a button that runs a dialog) has the following
// steps operate that window until it ends, as a person's next actions would. A failing step
// (OperatorError) stops the run: no further step runs and every open window is left open.
#pragma once

#include <deque>
#include <functional>
#include <string>

#include "Desktop.h"
#include "WindowOperator.h"

class CStepAgent : public CAgent {
public:
    using Step = std::function<void(WindowOperator&)>;

    CStepAgent& Then(Step step) {
        m_steps.push_back(std::move(step));
        return *this;
    }
    // Operates, once, each window that comes while no step is left: a run without steps of its
    // own, or what follows them. A window it leaves open is left open.
    CStepAgent& Otherwise(Step step) {
        m_otherwise = std::move(step);
        return *this;
    }
    void Operate(HWND window) override;

    bool HasFailed() const { return !m_failure.empty(); }
    const std::string& Failure() const { return m_failure; }
    size_t StepsLeft() const { return m_steps.size(); }

private:
    std::deque<Step> m_steps;
    Step m_otherwise;
    std::string m_failure;
};

// Installs an agent on the desktop for a scope and restores the previous one.
class ScopedAgent {
public:
    explicit ScopedAgent(CAgent* agent) : m_previous(CDesktop::Instance().SetAgent(agent)) {}
    ~ScopedAgent() { CDesktop::Instance().SetAgent(m_previous); }
    ScopedAgent(const ScopedAgent&) = delete;
    ScopedAgent& operator=(const ScopedAgent&) = delete;

private:
    CAgent* m_previous;
};
