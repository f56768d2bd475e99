/*
 * Lays out and runs a modal property sheet. DoModal sizes the window from the page templates,
 * creates the tabs and buttons, and sends WM_INITDIALOG, which comes back through the message map
 * to OnInitDialog and shows the start page. Page changes, whether from code or by PSM_SETCURSEL,
 * go through SetActivePage, which lets the shown page refuse and creates page windows on demand.
 * The handlers share m_nActive and the pages' m_hWnd: a page whose window is still null takes no
 * part in OK or Cancel.
 */
#include "PropertySheet.h"

#include <algorithm>

#include "Desktop.h"
#include "ModuleState.h"
#include "Navigation.h"
#include "platform/win32/SystemTexts.h"

namespace {

// Layout of the sheet in pixels.
constexpr int kMargin = 7;
constexpr int kTabHeader = 24;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 6;

}  // namespace

BEGIN_MESSAGE_MAP(CPropertySheet, CWnd)
    ON_MESSAGE(WM_INITDIALOG, &CPropertySheet::HandleInitDialog)
    ON_MESSAGE(PSM_GETTABCONTROL, &CPropertySheet::HandleGetTabControl)
    ON_MESSAGE(PSM_SETCURSEL, &CPropertySheet::HandleSetCurSel)
    ON_MESSAGE(PSM_INDEXTOHWND, &CPropertySheet::HandleIndexToHwnd)
    ON_COMMAND(IDOK, &CPropertySheet::OnSheetOK)
    ON_COMMAND(IDCANCEL, &CPropertySheet::OnSheetCancel)
END_MESSAGE_MAP()

CPropertySheet::CPropertySheet(UINT idCaption, CWnd* parent, UINT selectPage)
    : m_pParentWnd(parent) {
    // Loaded here rather than in DoModal, so the resource module current at construction decides
    // the text, even if another one is current when the sheet opens.
    AfxLoadString(idCaption, m_strCaption);
    m_psh.nStartPage = selectPage;
}

// The position in m_pages serves as page index and as tab index, so the order of the calls is the
// order of the tabs.
void CPropertySheet::AddPage(CPropertyPage* page) { m_pages.push_back(page); }

// Null for an index out of range; GetActivePage relies on this while m_nActive is -1.
CPropertyPage* CPropertySheet::GetPage(int index) const {
    if (index < 0 || index >= GetPageCount()) {
        return nullptr;
    }
    return m_pages[static_cast<size_t>(index)];
}

INT_PTR CPropertySheet::DoModal() {
    int pageWidth = DluToPixelX(212);
    int pageHeight = DluToPixelY(188);
    std::vector<std::wstring> tabs;
    for (const CPropertyPage* page : m_pages) {
        const DialogTemplate* tmpl =
            AfxFindDialogTemplate(page->TemplateInstance(), static_cast<int>(page->TemplateId()));
        // All templates are looked up before the first window is created, so this return has
        // nothing to undo.
        if (tmpl == nullptr) {
            return -1;
        }
        // Still empty only at the first template: the default page of 318 x 282 pixels is dropped
        // there, and the maximum then runs over the templates alone. The default stays for a sheet
        // without pages.
        if (tabs.empty()) {
            pageWidth = 0;
            pageHeight = 0;
        }
        pageWidth = std::max(pageWidth, DluToPixelX(tmpl->w));
        pageHeight = std::max(pageHeight, DluToPixelY(tmpl->h));
        tabs.emplace_back(tmpl->caption != nullptr ? tmpl->caption : L"");
    }

    // For a 318 x 282 page: tabRight = 7 + 4 + 318 + 4 = 333 and width = 340; tabBottom = 7 + 24 +
    // 282 + 4 = 317, buttonTop = 324 and height = 324 + 23 + 7 = 354.
    const int tabRight = kMargin + 4 + pageWidth + 4;
    const int tabBottom = kMargin + kTabHeader + pageHeight + 4;
    const int width = tabRight + kMargin;
    const int buttonTop = tabBottom + kMargin;
    const int height = buttonTop + kButtonHeight + kMargin;
    m_pageOrigin = {kMargin + 4, kMargin + kTabHeader};

    const std::wstring caption = m_psh.pszCaption != nullptr ? m_psh.pszCaption : m_strCaption.Str();
    HWND sheet = CreateWindowRecord(WindowClass::PropertySheet, nullptr, 0, caption, WS_VISIBLE,
                                    {100, 100, 100 + width, 100 + height});
    HWND tab = CreateWindowRecord(WindowClass::TabControl, sheet, AFX_IDC_TAB_CONTROL, L"",
                                  WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                                  {kMargin, kMargin, tabRight, tabBottom});
    tab->items = tabs;
    struct Button {
        int id;
        const wchar_t* text;
        DWORD style;
    };
    using win32::SystemText;
    const Button buttons[] = {
        {IDOK, win32::SystemTextOf(SystemText::Ok), BS_DEFPUSHBUTTON},
        {IDCANCEL, win32::SystemTextOf(SystemText::Cancel), BS_PUSHBUTTON},
        {ID_APPLY_NOW, win32::SystemTextOf(SystemText::Apply), BS_PUSHBUTTON | WS_DISABLED}};
    // Right-aligns the row with the tab control: at width 340 the buttons start at 96, 177 and
    // 258, and the last ends at 333, which is tabRight.
    int x = width - kMargin - 3 * kButtonWidth - 2 * kButtonGap;
    for (const Button& b : buttons) {
        CreateWindowRecord(WindowClass::Button, sheet, b.id, b.text,
                           WS_CHILD | WS_VISIBLE | WS_TABSTOP | b.style,
                           {x, buttonTop, x + kButtonWidth, buttonTop + kButtonHeight});
        x += kButtonWidth + kButtonGap;
    }
    // Must precede WM_INITDIALOG: the message has to reach this object's map, and SetActivePage
    // refuses to work while m_hWnd is null.
    Attach(sheet);
    // With an index left standing, SetActivePage could take the start page for the shown one and
    // return without creating its window.
    m_nActive = -1;
    SendMessage(WM_INITDIALOG, 0, 0);
    if (!IsWindow(sheet->focus)) {
        // Unless a page chose the focus: the start page's first tab stop, else the tabs.
        HWND first = nullptr;
        if (CPropertyPage* page = GetActivePage(); page != nullptr) {
            first = FirstTabStop(page->m_hWnd);
        }
        ::SetFocus(first != nullptr ? first : NextTabStop(sheet, nullptr, false));
    }
    const INT_PTR result = CDesktop::Instance().RunModal(sheet);
    ::DestroyWindow(sheet);
    m_nActive = -1;
    return result;
}

LRESULT CPropertySheet::HandleInitDialog(WPARAM, LPARAM) { return OnInitDialog(); }

BOOL CPropertySheet::OnInitDialog() {
    if (!m_pages.empty()) {
        // A start page past the end falls back to the first: with 3 pages, 5 becomes 0.
        const int start = static_cast<int>(m_psh.nStartPage) < GetPageCount()
                              ? static_cast<int>(m_psh.nStartPage)
                              : 0;
        SetActivePage(start);
    }
    return TRUE;
}

BOOL CPropertySheet::SetActivePage(int index) {
    CPropertyPage* next = GetPage(index);
    if (next == nullptr || m_hWnd == nullptr) {
        return FALSE;
    }
    if (index == m_nActive) {
        return TRUE;
    }
    bool focusLeaves = false;  // the focus goes to the tabs rather than stay on a hidden page
    if (CPropertyPage* current = GetActivePage(); current != nullptr && current->m_hWnd) {
        // Asked before anything changes, so a refusal leaves the page, m_nActive and the selected
        // tab as they were.
        if (!current->OnKillActive()) {
            return FALSE;
        }
        // Only a control directly inside the old page counts; a focus on the tabs or on one of the
        // sheet's buttons stays where it is.
        focusLeaves = IsWindow(m_hWnd->focus) && m_hWnd->focus->parent == current->m_hWnd;
        current->ShowWindow(SW_HIDE);
    }
    m_nActive = index;
    // Later visits reuse the window, since leaving a page only hides it.
    if (next->m_hWnd == nullptr && !next->CreatePage(m_hWnd, m_pageOrigin.x, m_pageOrigin.y)) {
        return FALSE;
    }
    next->ShowWindow(SW_SHOW);
    next->OnSetActive();
    if (HWND tab = ::GetDlgItem(m_hWnd, AFX_IDC_TAB_CONTROL); tab != nullptr) {
        ::SendMessageW(tab, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
        if (focusLeaves) {
            ::SetFocus(tab);
        }
    }
    return TRUE;
}

LRESULT CPropertySheet::HandleGetTabControl(WPARAM, LPARAM) {
    return reinterpret_cast<LRESULT>(::GetDlgItem(m_hWnd, AFX_IDC_TAB_CONTROL));
}

LRESULT CPropertySheet::HandleSetCurSel(WPARAM wParam, LPARAM) {
    return SetActivePage(static_cast<int>(wParam));
}

LRESULT CPropertySheet::HandleIndexToHwnd(WPARAM wParam, LPARAM) {
    const CPropertyPage* page = GetPage(static_cast<int>(wParam));
    return reinterpret_cast<LRESULT>(page != nullptr ? page->m_hWnd : nullptr);
}

// Only the shown page is asked through OnKillActive, because SetActivePage already asked the
// others when they were left. A refusal in either step returns before EndDialog, so the sheet
// stays open.
void CPropertySheet::OnSheetOK() {
    if (CPropertyPage* current = GetActivePage(); current != nullptr && current->m_hWnd) {
        if (!current->OnKillActive()) {
            return;
        }
    }
    for (CPropertyPage* page : m_pages) {
        if (page->m_hWnd != nullptr && !page->OnApply()) {
            return;
        }
    }
    ::EndDialog(m_hWnd, IDOK);
}

// Unlike OK, this cannot be refused: OnCancel returns nothing, and the sheet ends with IDCANCEL in
// any case.
void CPropertySheet::OnSheetCancel() {
    for (CPropertyPage* page : m_pages) {
        if (page->m_hWnd != nullptr) {
            page->OnCancel();
        }
    }
    ::EndDialog(m_hWnd, IDCANCEL);
}
