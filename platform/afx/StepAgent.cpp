/*
 * Runs queued steps on a window until it closes, its modal state ends or a step fails.
 */
#include "StepAgent.h"

void CStepAgent::Operate(HWND window) {
    bool otherwiseRan = false;
    while (m_failure.empty() && IsWindow(window) && !window->modalEnded) {
        Step step;
        if (!m_steps.empty()) {
            // Leaves the queue before it runs: a step that opens a modal window re-enters Operate,
            // which continues from the next one.
            step = std::move(m_steps.front());
            m_steps.pop_front();
        } else if (m_otherwise && !otherwiseRan) {
            step = m_otherwise;
            otherwiseRan = true;
        } else {
            return;
        }
        try {
            WindowOperator op(window);
            step(op);
        } catch (const OperatorError& e) {
            m_failure = e.what();
        }
    }
}
