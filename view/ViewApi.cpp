/*
 * The C entry points bring Qt up with the view's application-wide hooks, then hand over to the
 * agent or the screenshot writer. QDViewAgent and QDViewScreenshot share g_why and reset it on
 * entry, so a reason one hands out must be read before the next call to either.
 */
#include "ViewApi.h"

#include <QApplication>
#include <string>

#include "ClipboardSync.h"
#include "FocusGuard.h"
#include "Screenshot.h"
#include "SystemColors.h"
#include "ViewAgent.h"
#include "ViewInput.h"
#include "ViewRuntime.h"

namespace {

// The reason of the last failure, kept for the caller to read.
std::string g_why;

QApplication* StartQt(bool offscreenWithoutDisplay) {
    QApplication* app = view::EnsureApplication(offscreenWithoutDisplay, &g_why);
    if (app != nullptr) {
        view::InstallInputRouter(app);
        view::InstallFocusGuard(app);
        view::KeepClipboardInStep(app);
        view::FollowApplicationPalette(app);
    }
    return app;
}

}  // namespace

extern "C" CAgent* QDViewAgent(const char** whyNot) {
    g_why = view::WrongThread();
    if (g_why.empty()) {
        g_why = view::DisplayProblem();
    }
    // Qt is started only once the thread and the display have given no reason against it.
    if (g_why.empty() && StartQt(false) != nullptr) {
        return &view::ViewAgent::Instance();
    }
    if (whyNot != nullptr) {
        *whyNot = g_why.c_str();
    }
    return nullptr;
}

// Only stores the owner; it is looked up when a window opens, so one already showing keeps its
// own.
extern "C" void QDViewSetOwner(QWidget* owner) { view::ViewAgent::Instance().SetHostOwner(owner); }

extern "C" int QDViewScreenshot(HWND window, const char* pngPath, const char** error) {
    g_why.clear();
    if (pngPath == nullptr || *pngPath == 0) {
        g_why = "no file name for the screenshot";
    } else if (!IsWindow(window)) {
        g_why = "no window to photograph";
    } else if (StartQt(true) != nullptr && view::WritePng(window, pngPath, &g_why)) {
        return 1;
    }
    if (error != nullptr) {
        *error = g_why.c_str();
    }
    return 0;
}
