// The person as the desktop's agent: each modal window the desktop hands over is shown as a
// real window on top of its owner (the modal window below it, else the host's window named with
// QDViewSetOwner), modal, centred on the owner (the screen's available area when there is
// none), and a nested event loop runs until the model's window ends. The file dialog is shown
// as a real file dialog whose answer goes to the model as the choose action's path. When the
// application quits while windows are open, each ends as Cancel, so the library returns.
#pragma once

#include <QEventLoop>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

#include "platform/afx/Desktop.h"
#include "platform/afx/WindowOperator.h"

namespace view {

class ViewAgent : public CAgent {
public:
    static ViewAgent& Instance();

    void Operate(HWND window) override;
    // Refuses a thread other than the one of the Qt application.
    std::string Refusal() const override;
    // Ends the loops of windows whose modal loop the model has ended.
    void EndFinishedLoops();
    // The host's window that owns a window shown while none of the library's is below it;
    // null: none (the screen).
    void SetHostOwner(QWidget* owner);

private:
    ViewAgent();
    void OperateFileDialog(HWND window);
    QWidget* Owner() const;

    struct Running {
        HWND window;
        QEventLoop* loop;
    };
    std::vector<Running> m_running;
    QPointer<QWidget> m_hostOwner;
};

// Runs a person's action on the modal window on top; one the model refuses (a disabled
// control, a read-only edit) is a beep. Afterwards the nested loops of windows that ended
// return.
void Act(const std::function<void(WindowOperator&)>& action);

// The message a call from another thread than the application's gets; empty on that thread.
std::string WrongThread();

}  // namespace view
