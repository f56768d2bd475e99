// The person as the desktop's agent: each modal window the desktop hands over is shown as a
// real window on top of its owner (the modal window below it), modal, and a nested event loop
// runs until the model's window ends. The file dialog is shown as a real file dialog whose
// answer goes to the model as the choose action's path.
#pragma once

#include <QEventLoop>
#include <vector>

#include "platform/afx/Desktop.h"

namespace view {

class ViewAgent : public CAgent {
public:
    static ViewAgent& Instance();

    void Operate(HWND window) override;
    // Ends the loops of windows whose modal loop the model has ended.
    void EndFinishedLoops();

private:
    ViewAgent() = default;
    void OperateFileDialog(HWND window);

    struct Running {
        HWND window;
        QEventLoop* loop;
    };
    std::vector<Running> m_running;
};

}  // namespace view
