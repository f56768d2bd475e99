#include "StepAgent.h"

void CStepAgent::Operate(HWND window) {
    while (!m_steps.empty() && m_failure.empty() && IsWindow(window) && !window->modalEnded) {
        Step step = std::move(m_steps.front());
        m_steps.pop_front();
        try {
            WindowOperator op(window);
            step(op);
        } catch (const OperatorError& e) {
            m_failure = e.what();
        }
    }
}
