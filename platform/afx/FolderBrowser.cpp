#include "FolderBrowser.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cwctype>
#include <optional>
#include <string>
#include <vector>

#include "Desktop.h"
#include "WindowOperator.h"
#include "Wnd.h"
#include "platform/win32/DriveNamespace.h"
#include "platform/win32/FileApi.h"
#include "platform/win32/SystemTexts.h"

namespace {

// The virtual top of the tree, by the name scripts choose it by too.
constexpr const wchar_t* kComputer = L"Computer";
constexpr int kWidth = 330;
constexpr int kHeight = 380;

struct ControlSpec {
    int id;
    WindowClass cls;
    std::optional<win32::SystemText> text;  // none: empty
    DWORD style;
    RECT rect;
};
const ControlSpec kControls[] = {
    {kFolderBrowserTitleId, WindowClass::Static, std::nullopt, 0, {12, 10, 318, 46}},
    {kFolderBrowserTreeId,
     WindowClass::FolderTree,
     std::nullopt,
     LBS_NOTIFY | WS_BORDER | WS_VSCROLL | WS_TABSTOP,
     {12, 50, 318, 326}},
    {kFolderBrowserNewFolderId,
     WindowClass::Button,
     win32::SystemText::MakeNewFolder,
     BS_PUSHBUTTON | WS_TABSTOP,
     {12, 340, 122, 363}},
    {IDOK, WindowClass::Button, win32::SystemText::Ok, BS_DEFPUSHBUTTON | WS_TABSTOP, {158, 340, 233, 363}},
    {IDCANCEL, WindowClass::Button, win32::SystemText::Cancel, BS_PUSHBUTTON | WS_TABSTOP, {243, 340, 318, 363}},
};

wchar_t* PathOf(LPCITEMIDLIST list) {
    return reinterpret_cast<wchar_t*>(const_cast<ITEMIDLIST*>(list));
}

LPITEMIDLIST MakeList(const std::wstring& path) {
    auto* list = static_cast<wchar_t*>(CoTaskMemAlloc((path.size() + 1) * sizeof(wchar_t)));
    if (list == nullptr) {
        return nullptr;
    }
    std::wmemcpy(list, path.c_str(), path.size() + 1);
    return reinterpret_cast<LPITEMIDLIST>(list);
}

bool IsFolder(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::wstring DriveRoot(wchar_t letter) {
    return std::wstring(1, letter) + L":\\";
}

// The folder's drive path as the file system spells it ("C:\QDProp\Inbox"), or empty when the
// text names no existing folder. A Linux path is taken on the drive that holds it.
std::wstring CanonicalFolder(const std::wstring& text) {
    std::wstring path = !text.empty() && text[0] == L'/'
                            ? win32::DriveNamespace::Instance().ToDrivePath(win32::Narrow(text))
                            : text;
    if (path.size() < 2 || path[1] != L':') {
        return std::wstring();
    }
    const wchar_t letter = static_cast<wchar_t>(std::towupper(path[0]));
    const win32::Drive* drive = win32::DriveNamespace::Instance().Find(letter);
    const auto real = win32::DriveNamespace::Instance().Resolve(path);
    if (drive == nullptr || !real || !IsFolder(path) ||
        real->compare(0, drive->root.size(), drive->root) != 0) {
        return std::wstring();
    }
    std::string rest = real->substr(drive->root.size());
    while (!rest.empty() && rest.front() == '/') {
        rest.erase(0, 1);
    }
    while (!rest.empty() && rest.back() == '/') {
        rest.pop_back();
    }
    std::wstring result = DriveRoot(letter) + win32::Widen(rest);
    std::replace(result.begin() + 3, result.end(), L'/', L'\\');
    return result;
}

std::wstring Child(const std::wstring& folder, const std::wstring& name) {
    return folder.back() == L'\\' ? folder + name : folder + L'\\' + name;
}

std::vector<std::wstring> Subfolders(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(Child(folder, L"*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) {
        return names;
    }
    do {
        const std::wstring name = data.cFileName;
        if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
            (data.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) == 0 && name != L"." && name != L"..") {
            names.push_back(name);
        }
    } while (FindNextFileW(find, &data));
    FindClose(find);
    std::sort(names.begin(), names.end(), [](const std::wstring& a, const std::wstring& b) {
        return std::lexicographical_compare(
            a.begin(), a.end(), b.begin(), b.end(),
            [](wchar_t x, wchar_t y) { return std::towlower(x) < std::towlower(y); });
    });
    return names;
}

// The chooser window's object: keeps the selection, the tree's items and the caller's callback.
class CFolderBrowserWnd : public CWnd {
  public:
    explicit CFolderBrowserWnd(const BROWSEINFOW& info) : m_info(info) {}

    LPITEMIDLIST Run() {
        HWND hwnd = CreateWindowRecord(WindowClass::Dialog, nullptr, 0,
                                       win32::SystemTextOf(win32::SystemText::BrowseForFolder),
                                       WS_VISIBLE, {150, 100, 150 + kWidth, 100 + kHeight});
        hwnd->templateName = L"BrowseForFolder";
        for (const ControlSpec& c : kControls) {
            CreateWindowRecord(c.cls, hwnd, c.id, c.text ? win32::SystemTextOf(*c.text) : L"",
                               WS_CHILD | WS_VISIBLE | c.style, c.rect);
        }
        Attach(hwnd);
        ::SetWindowTextW(::GetDlgItem(hwnd, kFolderBrowserTitleId),
                         m_info.lpszTitle != nullptr ? m_info.lpszTitle : L"");
        Select(std::wstring(), false);
        ::SetFocus(::GetDlgItem(hwnd, kFolderBrowserTreeId));
        Callback(BFFM_INITIALIZED, 0);
        if (!m_bNotified) {
            NotifySelection();
        }
        const INT_PTR result = CDesktop::Instance().RunModal(hwnd);
        LPITEMIDLIST chosen = result == IDOK ? MakeList(m_selection) : nullptr;
        if (chosen != nullptr && m_info.pszDisplayName != nullptr) {
            const std::wstring name = DisplayName(m_selection);
            const size_t n = std::min(name.size(), static_cast<size_t>(MAX_PATH - 1));
            std::wmemcpy(m_info.pszDisplayName, name.c_str(), n);
            m_info.pszDisplayName[n] = 0;
        }
        ::DestroyWindow(hwnd);
        return chosen;
    }

  protected:
    LRESULT OnSetSelection(WPARAM wParam, LPARAM lParam) {
        if (lParam == 0) {
            return FALSE;
        }
        const std::wstring wanted = wParam != 0 ? reinterpret_cast<LPCWSTR>(lParam)
                                                : PathOf(reinterpret_cast<LPCITEMIDLIST>(lParam));
        const std::wstring folder = CanonicalFolder(wanted);
        if (folder.empty() && !wanted.empty()) {
            return FALSE;
        }
        Select(folder, true);
        return TRUE;
    }
    LRESULT OnEnableOK(WPARAM, LPARAM lParam) {
        ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), lParam != 0);
        return 0;
    }
    LRESULT OnAgentChoose(WPARAM, LPARAM lParam) {
        if (lParam == 0) {
            ::EndDialog(m_hWnd, IDCANCEL);
            return TRUE;
        }
        const std::wstring wanted = reinterpret_cast<LPCWSTR>(lParam);
        if (win32::EqualsNoCase(wanted, kComputer)) {
            Select(std::wstring(), true);
            return TRUE;
        }
        const std::wstring folder = CanonicalFolder(wanted);
        if (folder.empty()) {
            return kChooseNotListed;
        }
        Select(folder, true);
        return TRUE;
    }
    void OnTreeSelChange() {
        const int index = static_cast<int>(
            ::SendMessageW(::GetDlgItem(m_hWnd, kFolderBrowserTreeId), LB_GETCURSEL, 0, 0));
        if (index >= 0 && index < static_cast<int>(m_itemPaths.size())) {
            Select(m_itemPaths[static_cast<size_t>(index)], true);
        }
    }
    void OnNewFolder() {
        if (m_selection.empty()) {
            return;
        }
        const std::wstring newFolder = win32::SystemTextOf(win32::SystemText::NewFolder);
        std::wstring name = newFolder;
        for (int n = 2; IsFolder(Child(m_selection, name)); ++n) {
            name = newFolder + L" (" + std::to_wstring(n) + L")";
        }
        const std::wstring folder = Child(m_selection, name);
        if (CreateDirectoryW(folder.c_str(), nullptr)) {
            Select(folder, true);
        }
    }
    void OnOK() { ::EndDialog(m_hWnd, IDOK); }
    void OnCancel() { ::EndDialog(m_hWnd, IDCANCEL); }

    DECLARE_MESSAGE_MAP()

  private:
    static std::wstring DisplayName(const std::wstring& folder) {
        if (folder.empty()) {
            return kComputer;
        }
        if (folder.size() <= 3) {
            return folder;
        }
        return folder.substr(folder.find_last_of(L'\\') + 1);
    }

    // `folder` may be one of the tree's own paths, which FillTree replaces: only m_selection is
    // read after it.
    void Select(const std::wstring& folder, bool notify) {
        m_selection = folder;
        FillTree();
        const bool hasPath = !m_selection.empty();
        ::EnableWindow(::GetDlgItem(m_hWnd, IDOK),
                       hasPath || (m_info.ulFlags & BIF_RETURNONLYFSDIRS) == 0);
        ::EnableWindow(::GetDlgItem(m_hWnd, kFolderBrowserNewFolderId), hasPath);
        if (notify) {
            NotifySelection();
        }
    }

    // "Computer", the folders from the drive root down to the selection, its subfolders.
    void FillTree() {
        m_itemPaths.clear();
        m_itemPaths.emplace_back();
        int selected = 0;
        if (m_selection.empty()) {
            for (wchar_t letter = L'A'; letter <= L'Z'; ++letter) {
                if (win32::DriveNamespace::Instance().Find(letter) != nullptr) {
                    m_itemPaths.push_back(DriveRoot(letter));
                }
            }
        } else {
            std::wstring chain = m_selection.substr(0, 3);
            m_itemPaths.push_back(chain);
            for (size_t start = 3; start < m_selection.size();) {
                size_t end = m_selection.find(L'\\', start);
                if (end == std::wstring::npos) {
                    end = m_selection.size();
                }
                chain = Child(chain, m_selection.substr(start, end - start));
                m_itemPaths.push_back(chain);
                start = end + 1;
            }
            selected = static_cast<int>(m_itemPaths.size()) - 1;
            for (const std::wstring& name : Subfolders(m_selection)) {
                m_itemPaths.push_back(Child(m_selection, name));
            }
        }
        HWND tree = ::GetDlgItem(m_hWnd, kFolderBrowserTreeId);
        ::SendMessageW(tree, LB_RESETCONTENT, 0, 0);
        for (const std::wstring& path : m_itemPaths) {
            const std::wstring text = path.empty() ? std::wstring(kComputer) : path;
            ::SendMessageW(tree, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        }
        ::SendMessageW(tree, LB_SETCURSEL, static_cast<WPARAM>(selected), 0);
    }

    void NotifySelection() {
        m_bNotified = true;
        LPITEMIDLIST list = MakeList(m_selection);
        Callback(BFFM_SELCHANGED, reinterpret_cast<LPARAM>(list));
        CoTaskMemFree(list);
    }

    void Callback(UINT message, LPARAM lParam) {
        if (m_info.lpfn != nullptr && ::IsWindow(m_hWnd)) {
            m_info.lpfn(m_hWnd, message, lParam, m_info.lParam);
        }
    }

    BROWSEINFOW m_info;
    std::wstring m_selection;  // empty: "Computer"
    std::vector<std::wstring> m_itemPaths;
    bool m_bNotified = false;
};

BEGIN_MESSAGE_MAP(CFolderBrowserWnd, CWnd)
ON_MESSAGE(BFFM_SETSELECTIONW, &CFolderBrowserWnd::OnSetSelection)
ON_MESSAGE(BFFM_ENABLEOK, &CFolderBrowserWnd::OnEnableOK)
ON_MESSAGE(WM_AGENT_CHOOSE, &CFolderBrowserWnd::OnAgentChoose)
ON_LBN_SELCHANGE(kFolderBrowserTreeId, &CFolderBrowserWnd::OnTreeSelChange)
ON_BN_CLICKED(kFolderBrowserNewFolderId, &CFolderBrowserWnd::OnNewFolder)
ON_BN_CLICKED(IDOK, &CFolderBrowserWnd::OnOK)
ON_BN_CLICKED(IDCANCEL, &CFolderBrowserWnd::OnCancel)
END_MESSAGE_MAP()

}  // namespace

LPITEMIDLIST SHBrowseForFolderW(BROWSEINFOW* info) {
    if (info == nullptr) {
        return nullptr;
    }
    CFolderBrowserWnd browser(*info);
    return browser.Run();
}

BOOL SHGetPathFromIDListW(LPCITEMIDLIST list, LPWSTR path) {
    if (path == nullptr) {
        return FALSE;
    }
    path[0] = 0;
    if (list == nullptr) {
        return FALSE;
    }
    const wchar_t* stored = PathOf(list);
    const size_t n = std::wcslen(stored);
    if (n == 0 || n >= MAX_PATH) {
        return FALSE;
    }
    std::wmemcpy(path, stored, n + 1);
    return TRUE;
}

LPVOID CoTaskMemAlloc(size_t size) {
    return std::malloc(size);
}

void CoTaskMemFree(LPVOID memory) {
    std::free(memory);
}
