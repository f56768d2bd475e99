// An agent around the real one that notes how the outermost modal window ended: whether the
// person confirmed it with OK. ShowFolderProp answers 1 whatever closed its dialog, so the
// host learns of a confirmation this way.
#pragma once

#include "platform/afx/Desktop.h"

class CConfirmWatch : public CAgent {
public:
    explicit CConfirmWatch(CAgent* inner) : m_inner(inner) {}
    void Operate(HWND window) override;
    // True once the outermost window ended with IDOK.
    bool Confirmed() const { return m_confirmed; }

private:
    CAgent* m_inner;
    int m_depth = 0;
    bool m_confirmed = false;
};
