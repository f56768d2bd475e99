/*
 * Counts nested Operate calls, so a box answered inside another window cannot set the outcome.
 */
#include "ConfirmWatch.h"

#include "platform/afx/WindowModel.h"

void CConfirmWatch::Operate(HWND window) {
    ++m_depth;
    if (m_inner != nullptr) {
        m_inner->Operate(window);
    }
    --m_depth;
    if (m_depth == 0) {
        m_confirmed = IsWindow(window) && window->modalEnded && window->modalResult == IDOK;
    }
}
