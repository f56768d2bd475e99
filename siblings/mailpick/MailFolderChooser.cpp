// The chooser window behind BrowseMailFolder: a list of the user's e-mail folders, OK (enabled
// while one is selected) and Cancel; a double click on a folder chooses it as OK does. The agent
// picks a folder by selecting its item, or with WM_AGENT_CHOOSE and the item's text
// ("store: folder", any letter case).
#include <cwctype>

#include "MaildirStore.h"
#include "Mailpick.h"
#include "platform/afx/Desktop.h"
#include "platform/afx/WindowOperator.h"
#include "platform/afx/Wnd.h"
#include "platform/win32/DriveNamespace.h"
#include "platform/win32/SystemTexts.h"
#include "siblings/hostkit/HostProfile.h"
#include "siblings/hostkit/HostText.h"

namespace {

constexpr int kPromptId = 100;
constexpr int kListId = 101;

// Rows are added in the order of m_folders and the list box has no LBS_SORT style, so a row's
// index is also the folder's index. Adding that style would make the window return the wrong
// folder.
class CMailFolderChooser : public CWnd {
  public:
    explicit CMailFolderChooser(std::vector<MailFolder> folders) : m_folders(std::move(folders)) {}

    // The chosen folder's index, or -1 when cancelled.
    int Run() {
        HWND hwnd = CreateWindowRecord(WindowClass::Dialog, nullptr, 0,
                                       HostText(L"Mailpick", L"IDS_MAILPICK_TITLE", L"Choose Mail Folder"),
                                       WS_VISIBLE,
                                       {160, 120, 160 + 320, 120 + 300});
        hwnd->templateName = L"MailFolder";
        CreateWindowRecord(WindowClass::Static, hwnd, kPromptId,
                           HostText(L"Mailpick", L"IDS_MAILPICK_PROMPT",
                                    L"Choose the e-mail folder to bring documents from:"),
                           WS_CHILD | WS_VISIBLE,
                           {12, 10, 308, 30});
        HWND list = CreateWindowRecord(
            WindowClass::ListBox, hwnd, kListId, L"",
            WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY,
            {12, 34, 308, 250});
        // Starts disabled because no row is selected yet; OnSelChange enables it.
        CreateWindowRecord(WindowClass::Button, hwnd, IDOK, win32::SystemTextOf(win32::SystemText::Ok),
                           WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_DISABLED | BS_DEFPUSHBUTTON,
                           {142, 262, 217, 285});
        CreateWindowRecord(WindowClass::Button, hwnd, IDCANCEL,
                           win32::SystemTextOf(win32::SystemText::Cancel),
                           WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                           {227, 262, 302, 285});
        // Ties the window to this object before the modal loop starts, since the handlers and
        // Selection find the controls through m_hWnd.
        Attach(hwnd);
        for (const MailFolder& f : m_folders) {
            const std::wstring label = MailFolderLabel(f);
            ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(label.c_str()));
        }
        ::SetFocus(list);
        const INT_PTR result = CDesktop::Instance().RunModal(hwnd);
        // Has to be read before DestroyWindow, which takes the list box and its selection with it.
        const int chosen = result == IDOK ? Selection() : -1;
        ::DestroyWindow(hwnd);
        return chosen;
    }

  protected:
    void OnSelChange() { ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), Selection() >= 0); }
    // A null text cancels the window. Otherwise the first row whose label matches is selected and
    // the window stays open until it is confirmed. Folders that differ only in letter case, such
    // as "Work" and "work", both match, and the earlier row wins.
    LRESULT OnAgentChoose(WPARAM, LPARAM lParam) {
        if (lParam == 0) {
            ::EndDialog(m_hWnd, IDCANCEL);
            return TRUE;
        }
        const std::wstring wanted = reinterpret_cast<LPCWSTR>(lParam);
        for (size_t i = 0; i < m_folders.size(); ++i) {
            if (win32::EqualsNoCase(MailFolderLabel(m_folders[i]), wanted)) {
                ::SendMessageW(::GetDlgItem(m_hWnd, kListId), LB_SETCURSEL, i, 0);
                // LB_SETCURSEL sends no LBN_SELCHANGE, so the OK button has to be updated by hand.
                OnSelChange();
                return TRUE;
            }
        }
        // No label matched; the selection and the OK button stay as they were.
        return kChooseNotListed;
    }
    // Also reached by a double click, so it checks the selection itself instead of relying on the
    // disabled button.
    void OnOK() {
        if (Selection() >= 0) {
            ::EndDialog(m_hWnd, IDOK);
        }
    }
    void OnCancel() { ::EndDialog(m_hWnd, IDCANCEL); }

    DECLARE_MESSAGE_MAP()

  private:
    // LB_GETCURSEL gives LB_ERR, which is -1, when no row is selected; the callers therefore test
    // for a value of at least 0.
    int Selection() const {
        return static_cast<int>(::SendMessageW(::GetDlgItem(m_hWnd, kListId), LB_GETCURSEL, 0, 0));
    }
    std::vector<MailFolder> m_folders;
};

BEGIN_MESSAGE_MAP(CMailFolderChooser, CWnd)
ON_LBN_SELCHANGE(kListId, &CMailFolderChooser::OnSelChange)
ON_LBN_DBLCLK(kListId, &CMailFolderChooser::OnOK)
ON_MESSAGE(WM_AGENT_CHOOSE, &CMailFolderChooser::OnAgentChoose)
ON_BN_CLICKED(IDOK, &CMailFolderChooser::OnOK)
ON_BN_CLICKED(IDCANCEL, &CMailFolderChooser::OnCancel)
END_MESSAGE_MAP()

}  // namespace

// Returns 1 with the three fields filled, or 0 with info untouched when it is null or the user
// cancels. With no folders to list the window still opens, but OK stays disabled and only
// cancelling ends it.
extern "C" int BrowseMailFolder(MailFolderInfo* info) {
    if (info == nullptr) {
        return 0;
    }
    std::vector<MailFolder> folders =
        ListMailFolders(HostProfile::Current().LinuxPathOf(L"Host", L"MailRoot"));
    // The chooser works on its own copy, so the index it returns still fits the vector here.
    CMailFolderChooser chooser(folders);
    const int chosen = chooser.Run();
    if (chosen < 0 || chosen >= static_cast<int>(folders.size())) {
        return 0;
    }
    const MailFolder& f = folders[static_cast<size_t>(chosen)];
    info->strFolderName = f.displayName;
    info->strEntryID = f.entryId;
    info->strStoreID = f.storeId;
    return 1;
}
