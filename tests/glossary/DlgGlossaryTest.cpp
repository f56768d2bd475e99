// The glossary dialog as a person uses it: the list it opens with, Add, Remove, selecting,
// Enter and Cancel, and the text it hands back.
#include "qdprop/glossary/DlgGlossary.h"

#include <gtest/gtest.h>

#include "platform/afx/StepAgent.h"
#include "support/TestProfile.h"

namespace {

// These are the control ids of the dialog, and they have to match those it creates its controls
// with.
constexpr int kName = 1059;
constexpr int kAdd = 1056;
constexpr int kRemove = 1057;
constexpr int kList = 1058;
constexpr int kGroup = 1060;
constexpr int kLabel = 1055;

std::vector<std::wstring> Items(const WindowOperator& op) {
    return op.Control(kList)->items;
}
int Selection(const WindowOperator& op) {
    // The value is -1 when nothing is selected.
    return op.Control(kList)->curSel;
}

// Gives each test a new profile and one way to run the dialog. The tests queue their steps on an
// agent first, because DoModal returns only when a step has closed the dialog.
class DlgGlossaryTest : public ::testing::Test {
protected:
    // Runs the dialog on `text` with the steps; the agent must leave no step and no window.
    INT_PTR Run(const CString& text, BOOL keyword, CStepAgent& agent, CString* result) {
        CDlgGlossary dialog(text, keyword);
        INT_PTR answer;
        {
            // The inner block takes the agent off again before its outcome is checked.
            ScopedAgent scope(&agent);
            answer = dialog.DoModal();
        }
        // These are EXPECT checks because an ASSERT can only be used in a function that returns
        // void.
        EXPECT_FALSE(agent.HasFailed()) << agent.Failure();
        EXPECT_EQ(agent.StepsLeft(), 0u);
        EXPECT_TRUE(CDesktop::Instance().LeftOpen().empty());
        *result = dialog.GetGlossary();
        return answer;
    }
    TestProfile m_profile;
};

// Shows how the text is split at ^ and joined again. An empty entry in the middle survives, but a
// separator at the very end starts no new entry, so a^ comes back as a.
TEST_F(DlgGlossaryTest, OpensWithTheEntriesAndHandsThemBackUnchanged) {
    struct Case {
        const char* name;
        const wchar_t* text;
        std::vector<std::wstring> items;
        const wchar_t* result;
    };
    const Case cases[] = {
        {"empty", L"", {}, L""},
        {"three", L"a^b^c", {L"a", L"b", L"c"}, L"a^b^c"},
        {"empty entry", L"a^^b", {L"a", L"", L"b"}, L"a^^b"},
        {"trailing separator", L"a^", {L"a"}, L"a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CStepAgent agent;
        // The step captures the row by reference, which works because Run finishes within the same
        // turn of the loop.
        agent
            .Then([&](WindowOperator& op) {
                EXPECT_EQ(Items(op), c.items);
                EXPECT_FALSE(op.IsEnabled(kAdd));
                EXPECT_FALSE(op.IsEnabled(kRemove));
                EXPECT_EQ(GetFocus(), op.Control(kName));
            })
            .Then([](WindowOperator& op) { op.Click(IDOK); });
        CString result;
        EXPECT_EQ(Run(c.text, FALSE, agent, &result), IDOK);
        EXPECT_EQ(result, CString(c.result));
    }
}

// The keyword flag changes the caption, the group title and the label, while the four buttons read
// the same for both kinds.
TEST_F(DlgGlossaryTest, ShowsTheTextsOfItsKind) {
    struct Case {
        BOOL keyword;
        const wchar_t* caption;
        const wchar_t* group;
        const wchar_t* label;
    };
    const Case cases[] = {{FALSE, L"Add/Remove Authors", L"Author", L"Name"},
                          {TRUE, L"Add/Remove Keywords", L"Keywords", L"Keyword"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keyword ? "keyword" : "author");
        CStepAgent agent;
        agent.Then([&](WindowOperator& op) {
            EXPECT_EQ(WindowText(op.Window()), c.caption);
            EXPECT_EQ(op.Text(kGroup), c.group);
            EXPECT_EQ(op.Text(kLabel), c.label);
            EXPECT_EQ(op.Text(kAdd), L"Add");
            EXPECT_EQ(op.Text(kRemove), L"Remove");
            EXPECT_EQ(op.Text(IDOK), L"OK");
            EXPECT_EQ(op.Text(IDCANCEL), L"Cancel");
            op.Click(IDCANCEL);
        });
        CString result;
        EXPECT_EQ(Run(L"x", c.keyword, agent, &result), IDCANCEL);
    }
}

TEST_F(DlgGlossaryTest, AddAppendsTypedEntriesAndEmptiesTheNameBox) {
    CStepAgent agent;
    // Typed text is split at ^ like the opening text, so one click on Add appends two entries.
    agent.Then([](WindowOperator& op) { op.Type(kName, L"x^y"); })
        .Then([](WindowOperator& op) {
            EXPECT_TRUE(op.IsEnabled(kAdd));
            op.Click(kAdd);
            EXPECT_EQ(Items(op), (std::vector<std::wstring>{L"a", L"x", L"y"}));
            EXPECT_EQ(op.Text(kName), L"");
            EXPECT_FALSE(op.IsEnabled(kAdd));
            EXPECT_FALSE(op.IsEnabled(kRemove));
            EXPECT_EQ(GetFocus(), op.Control(kName));
        })
        // A blank is an entry of its own: it enables Add.
        .Then([](WindowOperator& op) { op.Type(kName, L" "); })
        .Then([](WindowOperator& op) { EXPECT_TRUE(op.IsEnabled(kAdd)); })
        .Then([](WindowOperator& op) { op.Click(kAdd); })
        .Then([](WindowOperator& op) { op.Click(IDOK); });
    CString result;
    EXPECT_EQ(Run(L"a", TRUE, agent, &result), IDOK);
    // The blank is kept as the last entry and is not trimmed away.
    EXPECT_EQ(result, CString(L"a^x^y^ "));
    EXPECT_TRUE(CDesktop::Instance().Shown().empty());
}

// Covers two refusals, one for a typed B when b is listed and one for a name put into the box by
// selecting it.
TEST_F(DlgGlossaryTest, DuplicateIgnoringCaseIsRefusedWithTheMessage) {
    CStepAgent agent;
    agent.Then([](WindowOperator& op) { op.Type(kName, L"B"); })
        .Then([](WindowOperator& op) { op.Click(kAdd); })
        .Then([](WindowOperator& op) {
            // While the message is up it is the window the agent works on, so it needs a step of
            // its own between the click on Add and the next look at the dialog.
            EXPECT_EQ(op.Window()->cls, WindowClass::MessageBox);
            op.Answer("ok");
        })
        .Then([](WindowOperator& op) {
            EXPECT_EQ(Items(op), (std::vector<std::wstring>{L"a", L"b"}));
            EXPECT_EQ(op.Text(kName), L"");
            EXPECT_FALSE(op.IsEnabled(kAdd));
        })
        // Selecting an item puts it into the name box; Add then finds it listed.
        .Then([](WindowOperator& op) { op.Select(kList, 0); })
        .Then([](WindowOperator& op) {
            EXPECT_EQ(op.Text(kName), L"a");
            EXPECT_TRUE(op.IsEnabled(kRemove));
            op.Click(kAdd);
        })
        .Then([](WindowOperator& op) { op.Answer("ok"); })
        .Then([](WindowOperator& op) {
            // A refusal also clears the list selection, which in turn disables Remove.
            EXPECT_EQ(Selection(op), -1);
            EXPECT_FALSE(op.IsEnabled(kRemove));
            // The whole typed text is compared: "a^c" is new although "a" is listed.
            op.Type(kName, L"a^c");
        })
        .Then([](WindowOperator& op) { op.Click(kAdd); })
        .Then([](WindowOperator& op) { op.Click(IDOK); });
    CString result;
    EXPECT_EQ(Run(L"a^b", TRUE, agent, &result), IDOK);
    // Since only the text as a whole was compared, a is now in the list twice.
    EXPECT_EQ(result, CString(L"a^b^a^c"));
    const std::vector<ShownMessage>& shown = CDesktop::Instance().Shown();
    // Stops if there are not two messages, as the next lines index the first one.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, L"The content already exists; please enter something different.");
    EXPECT_EQ(shown[0].style, MB_ICONEXCLAMATION);
}

TEST_F(DlgGlossaryTest, DuplicateMessageHasItsEnglishTextWithoutTheKey) {
    // A null value removes the key from the profile, so the text has to come from the dialog's own
    // default.
    m_profile.SetString(L"QDProp", L"IDS_ERR_ALREADYEXIST", nullptr);
    CStepAgent agent;
    agent.Then([](WindowOperator& op) { op.Type(kName, L"a"); })
        .Then([](WindowOperator& op) { op.Click(kAdd); })
        .Then([](WindowOperator& op) { op.Answer("ok"); })
        .Then([](WindowOperator& op) { op.Click(IDCANCEL); });
    CString result;
    EXPECT_EQ(Run(L"a", FALSE, agent, &result), IDCANCEL);
    ASSERT_EQ(CDesktop::Instance().Shown().size(), 1u);
    EXPECT_EQ(CDesktop::Instance().Shown()[0].text,
              L"The content already exists; please enter something different.");
}

// Follows a list of four down to nothing. With b removed from a, b, c, d the index stays 1 and now
// means c. With d removed at index 2 the selection falls back to 1. Two more clicks need no new
// selection, because each removal leaves a neighbour selected until the list is empty.
TEST_F(DlgGlossaryTest, RemoveSelectsTheNeighbour) {
    CStepAgent agent;
    // Removing a middle item selects the item that moved into its place.
    agent.Then([](WindowOperator& op) { op.Select(kList, 1); })
        .Then([](WindowOperator& op) { op.Click(kRemove); })
        .Then([](WindowOperator& op) {
            EXPECT_EQ(Items(op), (std::vector<std::wstring>{L"a", L"c", L"d"}));
            EXPECT_EQ(Selection(op), 1);
            EXPECT_EQ(op.Text(kName), L"c");
            EXPECT_TRUE(op.IsEnabled(kRemove));
        })
        // Removing the last item selects the new last item.
        .Then([](WindowOperator& op) { op.Select(kList, 2); })
        .Then([](WindowOperator& op) { op.Click(kRemove); })
        .Then([](WindowOperator& op) {
            EXPECT_EQ(Items(op), (std::vector<std::wstring>{L"a", L"c"}));
            EXPECT_EQ(Selection(op), 1);
            EXPECT_EQ(op.Text(kName), L"c");
        })
        .Then([](WindowOperator& op) { op.Click(kRemove); })
        .Then([](WindowOperator& op) { op.Click(kRemove); })
        // The only item gone: empty name box, Remove disabled.
        .Then([](WindowOperator& op) {
            EXPECT_TRUE(Items(op).empty());
            EXPECT_EQ(op.Text(kName), L"");
            EXPECT_FALSE(op.IsEnabled(kRemove));
            EXPECT_FALSE(op.IsEnabled(kAdd));
            // With nothing left to remove, the focus is on the name box.
            EXPECT_EQ(GetFocus(), op.Control(kName));
        })
        .Then([](WindowOperator& op) { op.Click(IDOK); });
    CString result;
    EXPECT_EQ(Run(L"a^b^c^d", FALSE, agent, &result), IDOK);
    EXPECT_EQ(result, CString(L""));
}

// Enter acts as OK and not as Add, so text still in the name box is dropped.
TEST_F(DlgGlossaryTest, EnterClosesWithOkWithoutAddingTheTypedText) {
    CStepAgent agent;
    agent.Then([](WindowOperator& op) { op.Type(kName, L"typed"); }).Then([](WindowOperator& op) {
        op.PressEnter();
    });
    CString result;
    EXPECT_EQ(Run(L"a^b", TRUE, agent, &result), IDOK);
    EXPECT_EQ(result, CString(L"a^b"));
}

TEST_F(DlgGlossaryTest, CancelHandsBackTheTextItWasGiven) {
    CStepAgent agent;
    agent.Then([](WindowOperator& op) { op.Select(kList, 0); })
        .Then([](WindowOperator& op) { op.Click(kRemove); })
        .Then([](WindowOperator& op) { op.Type(kName, L"z"); })
        .Then([](WindowOperator& op) { op.Click(kAdd); })
        .Then([](WindowOperator& op) { op.Click(IDCANCEL); });
    CString result;
    // The text includes an empty entry, and it comes back exactly as given although a was removed
    // and z added before Cancel.
    EXPECT_EQ(Run(L"a^^b", TRUE, agent, &result), IDCANCEL);
    EXPECT_EQ(result, CString(L"a^^b"));
}

}  // namespace
