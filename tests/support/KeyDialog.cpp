/*
 * Runs a test's key presses against a modal dialog built from constant tables and reports how they
 * left it. PressOnOperator registers the templates, queues one step on an agent and enters
 * DoModal, during which the step sends the keys. Meanwhile the dialog's WindowProc turns
 * WM_COMMAND messages into log text. The log and the result are collected once DoModal returns,
 * and the templates stay registered until the dialog is gone, because Resources is constructed
 * before it.
 */
#include "support/KeyDialog.h"

#include <gtest/gtest.h>

#include "platform/afx/ModuleState.h"
#include "platform/afx/StepAgent.h"
#include "platform/afx/WindowDump.h"

namespace keydialog {
namespace {

// The two multi-line edits differ in behaviour by ES_WANTRETURN alone, which kMemo has and kNotes
// lacks. The trailing true hides kHidden; entries that omit it stay visible.
constexpr ControlTemplate kControls[] = {
    {10, ControlKind::Static, L"&Name:", 4, 4, 40, 8, 0},
    {kName, ControlKind::Edit, L"", 50, 4, 100, 12, WS_TABSTOP | ES_AUTOHSCROLL},
    {kHidden, ControlKind::PushButton, L"&Hidden", 4, 20, 40, 12, WS_TABSTOP, true},
    {kDisabled, ControlKind::PushButton, L"&Disabled", 50, 20, 40, 12, WS_TABSTOP | WS_DISABLED},
    {kReadOnly, ControlKind::CheckBox, L"&Read only", 4, 36, 80, 10, WS_TABSTOP},
    {15, ControlKind::Static, L"&Memo:", 4, 50, 40, 8, 0},
    {kMemo, ControlKind::Edit, L"", 50, 50, 100, 30, ES_MULTILINE | ES_WANTRETURN | WS_TABSTOP},
    {kNotes, ControlKind::Edit, L"", 50, 84, 100, 30, ES_MULTILINE | WS_TABSTOP},
    {kList, ControlKind::ListBox, L"", 50, 118, 100, 30, LBS_NOTIFY | WS_TABSTOP},
    {IDOK, ControlKind::DefPushButton, L"OK", 50, 152, 40, 14, WS_TABSTOP},
    {IDCANCEL, ControlKind::PushButton, L"Cancel", 100, 152, 40, 14, WS_TABSTOP},
};
constexpr ControlTemplate kPageControls[] = {
    {20, ControlKind::Static, L"Title:", 4, 4, 40, 8, 0},
    {21, ControlKind::Edit, L"", 50, 4, 100, 12, WS_TABSTOP},
    {22, ControlKind::PushButton, L"Off", 4, 20, 40, 12, WS_TABSTOP | WS_DISABLED},
    {23, ControlKind::CheckBox, L"Flag", 50, 20, 40, 12, WS_TABSTOP},
};
constexpr DialogTemplate kDialog = {IDD_KEYS, L"Keys", 160, 170, false, L"MS Sans Serif", 8,
                                    kControls};
constexpr DialogTemplate kPage = {IDD_PAGE, L"Page", 160, 40, true, L"MS Sans Serif", 8,
                                  kPageControls};
constexpr const DialogTemplate* kDialogs[] = {&kDialog, &kPage};
constexpr StringResource kStrings[] = {{1, L"Sheet"}};
constexpr ResourceTable kTable = {kDialogs, kStrings};

// The address of a static byte serves as the module handle: it is unique in the process and the
// same at each call, so the destructor unregisters what the constructor registered.
HINSTANCE Instance() {
    static char module;
    return reinterpret_cast<HINSTANCE>(&module);
}

}  // namespace

Resources::Resources() : m_previous(AfxGetResourceHandle()) {
    AfxRegisterResources(Instance(), &kTable);
    AfxSetResourceHandle(Instance());
}

Resources::~Resources() {
    // Restored first, so the current handle does not name a module that is already unregistered.
    AfxSetResourceHandle(m_previous);
    AfxUnregisterResources(Instance());
}

BOOL CKeyDialog::OnInitDialog() {
    for (const wchar_t* item : {L"a", L"b", L"c"}) {
        SendMessageW(::GetDlgItem(m_hWnd, kList), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    }
    return CDialog::OnInitDialog();
}

LRESULT CKeyDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Logged before the base class handles the message, so a click on OK is recorded before it can
    // end the dialog. With kReadOnly checked the entry is "click 14 on".
    if (message == WM_COMMAND) {
        HWND control = ::GetDlgItem(m_hWnd, LOWORD(wParam));
        const std::string id = std::to_string(LOWORD(wParam));
        std::string entry;
        switch (HIWORD(wParam)) {
            case BN_CLICKED:
                entry = "click " + id + (control != nullptr && control->check ? " on" : "");
                break;
            case EN_CHANGE:
                entry = "change " + id + " " + JsonQuote(WindowText(control));
                break;
            case LBN_SELCHANGE:
                entry = "select " + id + " " + std::to_string(control->curSel);
                break;
        }
        log += (log.empty() ? "" : "; ") + entry;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

Outcome PressOnOperator(const std::function<void(WindowOperator&)>& keys) {
    Resources resources;
    CKeyDialog dialog;
    Outcome out;
    CStepAgent agent;
    agent.Then([&](WindowOperator& op) {
        keys(op);
        // Read while the dialog is still open, before EndDialog below.
        out.focus = GetDlgCtrlID(op.Focused());
        // Keys that ended the dialog keep their own result, such as IDOK; otherwise DoModal would
        // go on waiting.
        if (!op.Window()->modalEnded) {
            EndDialog(op.Window(), 0);
        }
    });
    ScopedAgent scoped(&agent);
    out.result = dialog.DoModal();
    out.log = dialog.log;
    EXPECT_FALSE(agent.HasFailed()) << agent.Failure();
    return out;
}

}  // namespace keydialog
