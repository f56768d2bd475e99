// The person at the example hosts' windows, for their tests: preloaded into the example
// (LD_PRELOAD), it installs itself as the desktop's agent before the host's main runs, so the
// library finds an agent and shows its windows to it. It prints a sheet's tabs; on the
// Information page it ticks the read-only box and writes a memo, in the folder dialog a memo,
// and confirms with OK.
#include <cstdio>

#include <platform/afx/Desktop.h>
#include <platform/afx/WindowOperator.h>
#include <qdprop/ControlIds.h>

namespace {

namespace ids = qdprop::ids;

constexpr int kSheetTabs = 12320;  // the property sheet's tab control

class ExampleAgent : public CAgent {
  public:
    ExampleAgent() { CDesktop::Instance().SetAgent(this); }
    ~ExampleAgent() override { CDesktop::Instance().SetAgent(nullptr); }

    void Operate(HWND window) override {
        try {
            WindowOperator op(window);
            if (HWND tabs = GetDlgItem(window, kSheetTabs); tabs != nullptr) {
                std::printf("tabs");
                for (const std::wstring& tab : tabs->items) {
                    std::printf(" \"%ls\"", tab.c_str());
                }
                std::printf("\n");
            }
            if (op.Find(ids::info::IDC_READONLY) != nullptr) {
                op.Click(ids::info::IDC_READONLY);
                op.Type(ids::info::IDC_MEMO, L"memo from the agent");
            } else if (op.Find(ids::folder::IDC_MEMO) != nullptr) {
                op.Type(ids::folder::IDC_MEMO, L"folder memo from the agent");
            }
            op.Click(IDOK);
        } catch (const OperatorError& e) {
            std::fprintf(stderr, "agent: %s\n", e.what());  // the window is left open: a failure
        }
    }
};

ExampleAgent agent;

}  // namespace
