#include "DefaultRun.h"

#include "platform/afx/PropertySheet.h"
#include "platform/afx/WindowDump.h"

CStepAgent::Step DefaultRunStep(std::function<void(const std::string&)> out) {
    return [out](WindowOperator& op) {
        HWND window = op.Window();
        if (window->cls == WindowClass::MessageBox) {
            out(DumpWindow(window, false));
            op.PressEnter();
            return;
        }
        HWND tab = GetDlgItem(window, AFX_IDC_TAB_CONTROL);
        const int pages = tab != nullptr ? static_cast<int>(tab->items.size()) : 0;
        if (pages == 0) {
            out(DumpWindow(window, false));
        }
        for (int i = 0; i < pages; ++i) {
            op.ShowPage(i);
            out(DumpWindow(window, false));
        }
        op.Click(IDCANCEL);
    };
}
