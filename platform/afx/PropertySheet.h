// CPropertySheet: the system's property sheet. Its window holds a tab control (one tab per
// page, named after the page's template caption), the page area, and the buttons OK (1),
// Cancel (2) and Apply (12321) in that order at the bottom right. A page's window is created
// the first time the page is shown. OK gives the shown page OnKillActive, then every page
// whose window exists OnApply; Cancel gives those pages OnCancel.
#pragma once

#include <vector>

#include "PropertyPage.h"
#include "Wnd.h"

constexpr int AFX_IDC_TAB_CONTROL = 12320;
constexpr int ID_APPLY_NOW = 12321;

struct PROPSHEETHEADERW {
    LPCWSTR pszCaption = nullptr;  // the title; when null the caption resource is used
    UINT nStartPage = 0;
};

class CPropertySheet : public CWnd {
public:
    // The caption is string resource `idCaption` of the current resource module.
    explicit CPropertySheet(UINT idCaption, CWnd* parent = nullptr, UINT selectPage = 0);

    void AddPage(CPropertyPage* page);
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CPropertyPage* GetPage(int index) const;
    int GetActiveIndex() const { return m_nActive; }
    CPropertyPage* GetActivePage() const { return GetPage(m_nActive); }
    BOOL SetActivePage(int index);

    // Shows the sheet; -1 when a page's template cannot be found (nothing is shown).
    virtual INT_PTR DoModal();
    // Shows the start page.
    virtual BOOL OnInitDialog();

    PROPSHEETHEADERW m_psh;
    CString m_strCaption;

protected:
    LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);
    LRESULT HandleGetTabControl(WPARAM wParam, LPARAM lParam);
    LRESULT HandleSetCurSel(WPARAM wParam, LPARAM lParam);
    // The window of page wParam, or null until the page is first shown.
    LRESULT HandleIndexToHwnd(WPARAM wParam, LPARAM lParam);
    void OnSheetOK();
    void OnSheetCancel();

    DECLARE_MESSAGE_MAP()

private:
    CWnd* m_pParentWnd;
    std::vector<CPropertyPage*> m_pages;  // not owned
    int m_nActive = -1;
    POINT m_pageOrigin;
};
