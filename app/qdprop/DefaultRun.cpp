/*
 * Builds the step that prints and closes a window; the callbacks are captured by value, as the
 * step outlives this call.
 */
#include "DefaultRun.h"

#include "platform/afx/PropertySheet.h"
#include "platform/afx/WindowDump.h"

CStepAgent::Step DefaultRunStep(std::function<void(const std::string&)> out,
                                std::function<void(HWND)> dumped) {
    return [out, dumped](WindowOperator& op) {
        HWND window = op.Window();
        const auto dump = [&] {
            out(DumpWindow(window, false));
            if (dumped) {
                dumped(window);
            }
        };
        if (window->cls == WindowClass::MessageBox) {
            dump();
            op.PressEnter();
            return;
        }
        HWND tab = GetDlgItem(window, AFX_IDC_TAB_CONTROL);
        const int pages = tab != nullptr ? static_cast<int>(tab->items.size()) : 0;
        // A window with no tab control or no tabs is printed once here, since the loop below runs
        // zero times for it.
        if (pages == 0) {
            dump();
        }
        for (int i = 0; i < pages; ++i) {
            op.ShowPage(i);
            dump();
        }
        op.Click(IDCANCEL);
    };
}
