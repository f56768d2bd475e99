// The keys a person moves through a sheet's pages with, the default button following the focus,
// and the access keys every caption gets, through the window operator.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/afx/Navigation.h"
#include "platform/afx/PropertySheet.h"
#include "platform/afx/StepAgent.h"
#include "platform/afx/WindowClasses.h"
#include "support/KeyDialog.h"

namespace {

using namespace keydialog;

// A sheet of three pages; `keys` run on it, and the page shown after each key is recorded.
std::vector<int> PagesAfter(const std::function<void(WindowOperator&)>& start,
                            const std::vector<Key>& keys) {
    Resources resources;
    CPropertyPage first(IDD_PAGE), second(IDD_PAGE), third(IDD_PAGE);
    CPropertySheet sheet(1);
    for (CPropertyPage* page : {&first, &second, &third}) {
        sheet.AddPage(page);
    }
    std::vector<int> pages;
    CStepAgent agent;
    agent.Then([&](WindowOperator& op) {
        start(op);
        HWND tabs = GetDlgItem(op.Window(), AFX_IDC_TAB_CONTROL);
        for (Key key : keys) {
            op.PressKey(key);
            pages.push_back(tabs->curSel);
            // The page the tabs name is the one shown, as after a click on its tab.
            EXPECT_EQ(op.CurrentPage(), sheet.GetPage(tabs->curSel)->m_hWnd);
        }
        op.PressKey(Key::Escape);
    });
    ScopedAgent scoped(&agent);
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_FALSE(agent.HasFailed()) << agent.Failure();
    return pages;
}

TEST(SheetKeysTest, PagesByKeyboard) {
    const auto inTheEdit = [](WindowOperator&) {};  // the first page's edit has the focus
    const auto onTheTabs = [](WindowOperator& op) { op.SetFocus(AFX_IDC_TAB_CONTROL); };
    struct Case {
        const char* name;
        std::function<void(WindowOperator&)> start;
        std::vector<Key> keys;
        std::vector<int> pages;
    };
    const Case cases[] = {
        {"Ctrl+Tab goes to the next page and wraps round", inTheEdit,
         {Key::CtrlTab, Key::CtrlTab, Key::CtrlTab}, {1, 2, 0}},
        {"Ctrl+Shift+Tab goes back and wraps round", inTheEdit,
         {Key::CtrlShiftTab, Key::CtrlShiftTab}, {2, 1}},
        {"Ctrl+PageDown and Ctrl+PageUp", inTheEdit,
         {Key::CtrlPageDown, Key::CtrlPageDown, Key::CtrlPageUp, Key::CtrlPageUp,
          Key::CtrlPageUp},
         {1, 2, 1, 0, 2}},
        {"on the tabs the arrows stop at the ends, Home and End go there", onTheTabs,
         {Key::Right, Key::Right, Key::Right, Key::Left, Key::Home, Key::Left, Key::End},
         {1, 2, 2, 1, 0, 0, 2}},
        {"in an edit the arrows, Home and End are the edit's", inTheEdit,
         {Key::Right, Key::End, Key::Home, Key::Left}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PagesAfter(c.start, c.keys), c.pages);
    }
}

TEST(SheetKeysTest, TheFocusedPushButtonIsTheDefault) {
    std::vector<std::string> defaults;
    const auto record = [&](WindowOperator& op) {
        std::string now;
        for (int id : {IDOK, IDCANCEL}) {
            if (ButtonTypeOf(op.Control(id)) == ButtonType::DefaultPush) {
                now += now.empty() ? std::to_string(id) : "," + std::to_string(id);
            }
        }
        defaults.push_back(now);
    };
    const Outcome out = PressOnOperator([&](WindowOperator& op) {
        record(op);                   // the name edit: the dialog's own default
        op.PressKey(Key::ShiftTab);   // Cancel
        record(op);
        op.PressKey(Key::ShiftTab);   // OK
        record(op);
        op.PressKey(Key::Tab);        // Cancel again
        op.PressKey(Key::Tab);        // the name edit
        record(op);
        op.PressKey(Key::Enter);      // the dialog's default again
    });
    EXPECT_EQ(defaults, (std::vector<std::string>{"1", "2", "1", "1"}));
    EXPECT_EQ(out.result, IDOK);
}

TEST(SheetKeysTest, EveryCaptionHasAnAccessKeyOfItsOwn) {
    struct Case {
        int id;
        wchar_t key;
        const wchar_t* marked;  // as the toolkit marks it
    };
    const Case cases[] = {
        {10, L'N', L"&Name:"},        // the letter its text marks
        {kReadOnly, L'R', L"&Read only"},
        {kDisabled, L'D', L"&Disabled"},  // a disabled button keeps its letter
        {IDOK, L'O', L"&OK"},         // the first letter of a word
        {IDCANCEL, L'C', L"&Cancel"},
    };
    PressOnOperator([&](WindowOperator& op) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.id);
            EXPECT_EQ(AccessKeyOf(op.Control(c.id)), c.key);
            EXPECT_EQ(CaptionWithAccessKey(op.Control(c.id)), c.marked);
        }
        EXPECT_EQ(AccessKeyOf(op.Control(kHidden)), 0);  // no letter spent on the unseen
        // A field is no caption; Alt on the letter of the label before it focuses it.
        EXPECT_EQ(AccessKeyOf(op.Control(kName)), 0);
        op.PressMnemonic(L'c');
        EXPECT_EQ(GetDlgCtrlID(op.Focused()), IDCANCEL);
    });
}

}  // namespace
