#include "DefaultAgent.h"

#include "platform/afx/Desktop.h"
#include "platform/win32/ModuleLoader.h"
#include "qdprop/Version.h"

namespace {

// The view's entry point (its ViewApi.h): the person at the display as the desktop's agent,
// owned by the view; null with a one-line reason when there is no display.
using ViewAgentFn = CAgent* (*)(const char** whyNot);

constexpr const wchar_t* kViewLibrary = L"" QDPROP_VIEW_LIBRARY_FILE;
constexpr const char* kViewAgentEntry = "QDViewAgent";

}  // namespace

bool EnsureAgent(std::string* whyNot) {
    CDesktop& desktop = CDesktop::Instance();
    if (const CAgent* agent = desktop.Agent(); agent != nullptr) {
        *whyNot = agent->Refusal();
        return whyNot->empty();
    }
    // Once loaded the view stays loaded: its agent lives to the end of the process, and a
    // toolkit is not made to be unloaded.
    static HMODULE view = LoadLibraryW(kViewLibrary);
    if (view == nullptr) {
        *whyNot =
            "the host installed no agent and the view library libqdview.so is not "
            "beside libqdprop.so";
        return false;
    }
    ViewAgentFn agentOf = nullptr;
    if (!GetProcAddressAs(view, kViewAgentEntry, agentOf)) {
        *whyNot = "libqdview.so has no QDViewAgent";
        return false;
    }
    const char* reason = nullptr;
    CAgent* agent = agentOf(&reason);
    if (agent == nullptr) {
        *whyNot = reason != nullptr && *reason != 0 ? reason : "the view cannot show windows";
        return false;
    }
    desktop.SetAgent(agent);
    return true;
}
