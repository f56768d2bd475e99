/*
 * Edits a "^"-joined text through a list box that serves as the working copy while the dialog is
 * open. OnInitDialog splits m_strGlossary into rows, OnAdd and OnRemove change only those rows,
 * and OnOK joins them back. Cancelling therefore needs no undo: m_strGlossary still holds what the
 * constructor received. The author and keyword kinds differ only in the captions SetTexts picks.
 * Remove goes with a selected row, Add with a non-empty name field, and the handlers keep both
 * buttons in step with that.
 */
#include "DlgGlossary.h"

#include "GlossaryText.h"
#include "platform/afx/DataExchange.h"
#include "qdprop/resources/Templates.h"
#include "siblings/hostkit/Hostkit.h"

namespace {

using namespace qdprop::ids::glossary;

constexpr const wchar_t* kSection = L"QDProp";
// Needed because a message box has no template text to fall back on when the string file lacks the
// key.
constexpr const wchar_t* kDuplicateFallback =
    L"The content already exists; please enter something different.";

// The texts that differ between the two kinds.
struct KindTexts {
    const wchar_t* group;
    const wchar_t* label;
    const wchar_t* caption;
};
// The keys are plain strings looked up at run time, so a changed spelling still compiles; the
// lookup then finds nothing and the template's text stays.
constexpr KindTexts kAuthorTexts = {L"IDS_GLOSSARY_AUTHOR", L"IDS_NAME", L"IDS_ADDREMOVE_AUTHOR"};
constexpr KindTexts kKeywordTexts = {L"IDS_GLOSSARY_KEYWORD", L"IDS_ADDKEYWORD",
                                     L"IDS_ADDREMOVE_KEYWORDR"};

// The key's text in its own cleared buffer; empty when the string file lacks the key.
CString LoadText(const wchar_t* key) {
    wchar_t buffer[kQdcBufferSize] = {};
    QDC_LoadStringFromFile(buffer, kSection, key, 0);
    return CString(buffer);
}

// A missing key keeps the template's English text.
void SetLoadedText(CWnd* wnd, const wchar_t* key) {
    const CString text = LoadText(key);
    if (wnd != nullptr && !text.IsEmpty()) {
        wnd->SetWindowText(text);
    }
}

}  // namespace

// Cancel has no entry because the base dialog handles it without touching m_strGlossary. OK
// reaches the OnOK override, which saves first.
BEGIN_MESSAGE_MAP(CDlgGlossary, CDialog)
ON_EN_CHANGE(IDC_NAME, &CDlgGlossary::OnChangeName)
ON_BN_CLICKED(IDC_ADD, &CDlgGlossary::OnAdd)
ON_BN_CLICKED(IDC_REMOVE, &CDlgGlossary::OnRemove)
ON_LBN_SELCHANGE(IDC_NAMES, &CDlgGlossary::OnSelChangeList)
END_MESSAGE_MAP()

CDlgGlossary::CDlgGlossary(CString strGlossary, BOOL bKeyword, CWnd* pParent)
    : CDialog(IDD_GLOSSARY, pParent), m_strGlossary(std::move(strGlossary)), m_bKeyword(bKeyword) {}

CDlgGlossary::~CDlgGlossary() = default;

// Ties the three members to their controls. Until the base OnInitDialog has run this, the members
// have no window and must not be used.
void CDlgGlossary::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_REMOVE, m_btnRemove);
    DDX_Control(pDX, IDC_NAMES, m_listNames);
    DDX_Control(pDX, IDC_NAME, m_editName);
}

BOOL CDlgGlossary::OnInitDialog() {
    // Must come first: it triggers DoDataExchange, and FillList needs m_listNames attached.
    CDialog::OnInitDialog();
    SetTexts();
    FillList();
    // The name field starts empty, so there is nothing to add yet; OnChangeName turns the button
    // on.
    SetAddEnabled(FALSE);
    return TRUE;
}

void CDlgGlossary::SetTexts() {
    SetLoadedText(GetDlgItem(IDC_ADD), L"IDS_ADD");
    SetLoadedText(GetDlgItem(IDC_REMOVE), L"IDS_REMOVE");
    SetLoadedText(GetDlgItem(IDOK), L"IDSOK");
    SetLoadedText(GetDlgItem(IDCANCEL), L"IDSCANCEL");
    const KindTexts& kind = m_bKeyword ? kKeywordTexts : kAuthorTexts;
    const CString group = LoadText(kind.group);
    const CString label = LoadText(kind.label);
    if (CWnd* wnd = GetDlgItem(IDC_NAME_LABEL); wnd != nullptr && !label.IsEmpty()) {
        wnd->SetWindowText(label);
    }
    if (CWnd* wnd = GetDlgItem(IDC_GROUP); wnd != nullptr && !group.IsEmpty()) {
        wnd->SetWindowText(group);
    }
    SetLoadedText(this, kind.caption);
}

void CDlgGlossary::FillList() {
    m_listNames.ResetContent();
    AddEntries(m_strGlossary);
}

// Shared by the initial fill and by OnAdd, so typed text follows the same rules as stored text:
// typing "x^y" adds two rows, "x" and "y".
void CDlgGlossary::AddEntries(const CString& text) {
    for (const CString& entry : SplitGlossary(text)) {
        m_listNames.AddString(entry);
    }
}

// Rebuilds the whole text from the rows in list order. Apart from the constructor, this is the one
// place that writes m_strGlossary.
void CDlgGlossary::SaveList() {
    std::vector<CString> entries;
    const int count = m_listNames.GetCount();
    for (int i = 0; i < count; ++i) {
        CString entry;
        m_listNames.GetText(i, entry);
        entries.push_back(entry);
    }
    m_strGlossary = JoinGlossary(entries);
}

void CDlgGlossary::SetAddEnabled(BOOL enable) {
    if (CWnd* add = GetDlgItem(IDC_ADD); add != nullptr) {
        add->EnableWindow(enable);
    }
}

void CDlgGlossary::OnChangeName() {
    SetAddEnabled(!m_editName.GetWindowText().IsEmpty());
}

void CDlgGlossary::OnAdd() {
    const CString typed = m_editName.GetWindowText();
    if (typed.IsEmpty()) {
        m_editName.SetFocus();
        return;
    }
    // The typed text is compared as a whole, before it is split into entries.
    if (m_listNames.FindStringExact(-1, typed) != LB_ERR) {
        CString message = LoadText(L"IDS_ERR_ALREADYEXIST");
        if (message.IsEmpty()) {
            message = kDuplicateFallback;
        }
        QDC_QDAfxMessageBox(message, MB_ICONEXCLAMATION, 0, 0);
    } else {
        AddEntries(typed);
    }
    // Runs after a duplicate as well as after an addition. With the selection cleared Remove has
    // no target, so it is disabled along with it, and the field is emptied for the next entry.
    m_listNames.SetCurSel(-1);
    m_btnRemove.EnableWindow(FALSE);
    m_editName.SetFocus();
    m_editName.SetWindowText(L"");
}

// Copies the selected row into the name field, where it can serve as the start of a new entry;
// editing it there does not change the row.
void CDlgGlossary::OnSelChangeList() {
    const int selected = m_listNames.GetCurSel();
    if (selected == LB_ERR) {
        return;
    }
    CString text;
    m_listNames.GetText(selected, text);
    m_editName.SetWindowText(text);
    m_btnRemove.EnableWindow(TRUE);
}

void CDlgGlossary::OnRemove() {
    const int selected = m_listNames.GetCurSel();
    if (selected == LB_ERR) {
        m_editName.SetFocus();
        return;
    }
    m_listNames.DeleteString(static_cast<UINT>(selected));
    const int count = m_listNames.GetCount();
    if (count == 0) {
        m_editName.SetWindowText(L"");
        m_editName.SetFocus();
        m_btnRemove.EnableWindow(FALSE);
        return;
    }
    // After the deletion the same index points at the following row, except when the last row
    // went. Of three rows, removing index 0 leaves count 2 and selects 0 again; removing index 2
    // also leaves count 2, which equals the index, so 1 is selected.
    const int next = selected == count ? selected - 1 : selected;
    m_listNames.SetCurSel(next);
    CString text;
    m_listNames.GetText(next, text);
    m_editName.SetWindowText(text);
}

// Saves before the base class ends the dialog, so that GetGlossary returns the edited text once
// DoModal is back.
void CDlgGlossary::OnOK() {
    SaveList();
    CDialog::OnOK();
}
