// The tree-view class: children listed when an item first opens, the keys over the shown
// items, selection notifications, the edit of an item's text and what the owner answers, and
// deletion, through its messages and the window operator.
#include "platform/afx/TreeControl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/afx/SimpleControls.h"
#include "platform/afx/WindowOperator.h"

namespace {

constexpr int kTree = 100;
constexpr int kButton = 101;

// What the tree's owner heard, and how it answers: `answer` may insert items or refuse.
struct Owner {
    std::vector<UINT> heard;
    std::function<LRESULT(NMHDR*)> answer;
};
// The window procedure is a plain function and cannot reach the fixture, so SetUp leaves the
// address of the owner here for it.
Owner* g_owner = nullptr;

// While an owner is set, its notifications are recorded first and then answered, so a notice
// counts as heard even if the answer refuses it. They do not go on to DialogProc. With no answer
// function the result is 0, which lets a selection change go ahead.
LRESULT OwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NOTIFY && g_owner != nullptr) {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        g_owner->heard.push_back(header->code);
        return g_owner->answer ? g_owner->answer(header) : 0;
    }
    return DialogProc(hwnd, message, wParam, lParam);
}

// Joins the texts with single blanks, as in "x y". Each wide character is cut down to a char, so
// this suits only plain ASCII texts.
std::string Texts(const std::vector<HTREEITEM>& items) {
    std::string out;
    for (HTREEITEM item : items) {
        out += (out.empty() ? "" : " ") + std::string(item->text.begin(), item->text.end());
    }
    return out;
}

// A window with a tree and a button. The tree holds A (open, with a1 and a2) and B.
class TreeControlTest : public testing::Test {
  protected:
    void SetUp() override {
        top = CreateWindowRecord(WindowClass::Dialog, nullptr, 0, L"Owner", WS_VISIBLE,
                                 {0, 0, 300, 300});
        SetWindowProc(top, OwnerProc);
        tree = CreateWindowRecord(WindowClass::TreeView, top, kTree, L"",
                                  WS_CHILD | WS_VISIBLE | WS_TABSTOP | TVS_EDITLABELS,
                                  {10, 10, 200, 200});
        CreateWindowRecord(WindowClass::Button, top, kButton, L"Button",
                           WS_CHILD | WS_VISIBLE | WS_TABSTOP, {10, 220, 80, 240});
        g_owner = &owner;
        a = Insert(nullptr, L"A");
        a1 = Insert(a, L"a1");
        a2 = Insert(a, L"a2");
        b = Insert(nullptr, L"B");
        // A can only be opened once it has children, so this follows the inserts. The shown items
        // are then A, a1, a2 and B, in that order, with the selection on A.
        Send(TVM_EXPAND, TVE_EXPAND, a);
        Send(TVM_SELECTITEM, TVGN_CARET, a);
        SetFocus(tree);
        // The setup sends notifications of its own; clearing them lets a test count only what it
        // caused.
        owner.heard.clear();
    }
    void TearDown() override {
        // Cleared before the window is destroyed: the answer function holds references to locals
        // of the test body, which are gone by now, so no late notification may reach it.
        g_owner = nullptr;
        DestroyWindow(top);
    }

    // A null parent means the top level. `children` is what the tree is told, not what it holds: 0
    // for none, 1 for some that are listed later, I_CHILDRENCALLBACK to have the owner asked.
    HTREEITEM Insert(HTREEITEM parent, const wchar_t* text, int children = 0,
                     HTREEITEM after = TVI_LAST) {
        TVINSERTSTRUCTW insert;
        insert.hParent = parent != nullptr ? parent : TVI_ROOT;
        insert.hInsertAfter = after;
        // The mask names the fields of the item that are filled in; the others stay unset.
        insert.item.mask = TVIF_TEXT | TVIF_CHILDREN;
        insert.item.pszText = const_cast<LPWSTR>(text);
        insert.item.cChildren = children;
        return reinterpret_cast<HTREEITEM>(Send(TVM_INSERTITEMW, 0, &insert));
    }
    LRESULT Send(UINT message) { return SendMessageW(tree, message, 0, 0); }
    // Takes a pointer or an item handle as the last argument and casts it, so that calls need no
    // cast of their own.
    template <typename P>
    LRESULT Send(UINT message, WPARAM wParam, P lParam) {
        return SendMessageW(tree, message, wParam, reinterpret_cast<LPARAM>(lParam));
    }
    size_t Heard(UINT code) const {
        return static_cast<size_t>(std::count(owner.heard.begin(), owner.heard.end(), code));
    }
    // An item handle is a pointer to the tree's own record, so its state can be read without a
    // message. This holds only while the item exists.
    bool IsOpen(HTREEITEM item) const { return (item->state & TVIS_EXPANDED) != 0; }

    Owner owner;
    HWND top = nullptr;
    HWND tree = nullptr;
    HTREEITEM a = nullptr, a1 = nullptr, a2 = nullptr, b = nullptr;
};

TEST_F(TreeControlTest, ChildrenAreListedWhenAnItemFirstOpens) {
    // Three ways to promise children: one that the owner keeps, one that it does not, and one left
    // for the owner to decide.
    HTREEITEM lazy = Insert(b, L"lazy", 1);
    HTREEITEM empty = Insert(b, L"empty", 1);
    HTREEITEM asked = Insert(b, L"asked", I_CHILDRENCALLBACK);
    // The owner inserts the children while the tree is announcing that the item will open, so they
    // are there when it does. Only `lazy` gets any; `empty` is left with its promise unmet.
    owner.answer = [&](NMHDR* header) -> LRESULT {
        if (header->code == TVN_ITEMEXPANDINGW) {
            const auto* nm = reinterpret_cast<NMTREEVIEWW*>(header);
            if (nm->action == TVE_EXPAND && nm->itemNew.hItem == lazy) {
                Insert(lazy, L"x");
                Insert(lazy, L"y");
            }
        }
        if (header->code == TVN_GETDISPINFOW) {
            reinterpret_cast<NMTVDISPINFOW*>(header)->item.cChildren = 0;
        }
        return 0;
    };
    EXPECT_TRUE(lazy->kids.empty());
    EXPECT_TRUE(Send(TVM_EXPAND, TVE_EXPAND, lazy));
    EXPECT_EQ(Texts(lazy->kids), "x y");
    EXPECT_TRUE(IsOpen(lazy));
    Send(TVM_EXPAND, TVE_COLLAPSE, lazy);
    // The answer function would insert x and y again if it were told of this second opening, and
    // the text would be "x y x y".
    Send(TVM_EXPAND, TVE_EXPAND, lazy);
    EXPECT_EQ(Texts(lazy->kids), "x y") << "listed once";

    // An item said to have children that lists none loses its button.
    EXPECT_FALSE(Send(TVM_EXPAND, TVE_EXPAND, empty));
    TVITEMW tv;
    tv.mask = TVIF_CHILDREN;
    tv.hItem = empty;
    // A value that no answer gives, so the 0 below must have been written by the call.
    tv.cChildren = 7;
    ASSERT_TRUE(Send(TVM_GETITEMW, 0, &tv));
    EXPECT_EQ(tv.cChildren, 0);
    EXPECT_FALSE(IsOpen(empty));

    // The owner is asked about an item's children when someone needs to know, and once.
    EXPECT_EQ(Heard(TVN_GETDISPINFOW), 0u);
    tv.hItem = asked;
    Send(TVM_GETITEMW, 0, &tv);
    // The second read must use the owner's first answer: two reads, one notification.
    Send(TVM_GETITEMW, 0, &tv);
    EXPECT_EQ(tv.cChildren, 0);
    EXPECT_EQ(Heard(TVN_GETDISPINFOW), 1u);
}

TEST_F(TreeControlTest, KeysMoveOverTheShownItems) {
    // `foldA` is the state A is put in before the key, `from` the text of the item selected then,
    // and `aOpen` the state A must be in afterwards.
    struct Case {
        const char* name;
        bool foldA;
        const wchar_t* from;
        Key key;
        const wchar_t* selected;
        bool aOpen;
    };
    const Case cases[] = {
        {"Down enters an open item", false, L"A", Key::Down, L"a1", true},
        {"Down leaves its last child", false, L"a2", Key::Down, L"B", true},
        {"Up goes to the last shown item above", false, L"B", Key::Up, L"a2", true},
        {"Up from a first child is its parent", false, L"a1", Key::Up, L"A", true},
        {"Down skips a folded item's children", true, L"A", Key::Down, L"B", false},
        {"Home", false, L"a2", Key::Home, L"A", true},
        {"End", false, L"A", Key::End, L"B", true},
        {"Up at the top stays", false, L"A", Key::Up, L"A", true},
        {"Left folds an open item", false, L"A", Key::Left, L"A", false},
        {"Left on a child is its parent", false, L"a2", Key::Left, L"A", true},
        {"Right opens a folded item", true, L"A", Key::Right, L"A", true},
        {"Right on an open item is its first child", false, L"A", Key::Right, L"a1", true},
        {"Enter opens a folded item", true, L"A", Key::Enter, L"A", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All rows share one tree, so each sets up its own start. The folding comes before the
        // selection: the row where Left folds A leaves it closed, and the next row starts on a2,
        // which has to be shown first.
        Send(TVM_EXPAND, c.foldA ? TVE_COLLAPSE : TVE_EXPAND, a);
        for (HTREEITEM item : {a, a1, a2, b}) {
            if (item->text == c.from) {
                Send(TVM_SELECTITEM, TVGN_CARET, item);
            }
        }
        WindowOperator op(top);
        op.PressKey(c.key);
        // An ASSERT, since the next line reads through the selection.
        ASSERT_NE(TreeSelection(tree), nullptr);
        EXPECT_EQ(TreeSelection(tree)->text, c.selected);
        EXPECT_EQ(IsOpen(a), c.aOpen);
    }
}

TEST_F(TreeControlTest, SelectionIsToldWithTheItemsAndHowItCame) {
    std::vector<std::pair<HTREEITEM, HTREEITEM>> changes;
    std::vector<UINT> actions;
    bool refuse = false;
    owner.answer = [&](NMHDR* header) -> LRESULT {
        // The cast is made for every notification, but the fields are read only under
        // TVN_SELCHANGEDW, where the structure is known to be this one.
        const auto* nm = reinterpret_cast<NMTREEVIEWW*>(header);
        if (header->code == TVN_SELCHANGINGW) {
            // A nonzero answer refuses the change before it happens.
            return refuse ? TRUE : FALSE;
        }
        if (header->code == TVN_SELCHANGEDW) {
            changes.emplace_back(nm->itemOld.hItem, nm->itemNew.hItem);
            actions.push_back(nm->action);
            // By the time this notification arrives the tree already has its new selection, so an
            // owner may ask the tree for it.
            EXPECT_EQ(TreeSelection(tree), nm->itemNew.hItem);
            EXPECT_NE(nm->itemNew.state & TVIS_SELECTED, 0u);
        }
        return 0;
    };
    WindowOperator op(top);
    // The selection starts on A. The click moves it to a2, the Up key to a1, and folding A takes
    // it back to A with no mouse or key behind it, hence TVC_UNKNOWN.
    op.SelectTreeItem(kTree, a2);
    op.PressKey(Key::Up);
    Send(TVM_EXPAND, TVE_COLLAPSE, a);  // the selection inside moves up to A
    refuse = true;
    // With A folded, Down would go to B. The refusal stops it before TVN_SELCHANGEDW, so the list
    // below keeps three changes, not four.
    op.PressKey(Key::Down);
    EXPECT_EQ(TreeSelection(tree), a) << "the owner kept the selection";
    EXPECT_EQ(changes, (std::vector<std::pair<HTREEITEM, HTREEITEM>>{{a, a2}, {a2, a1}, {a1, a}}));
    EXPECT_EQ(actions, (std::vector<UINT>{TVC_BYMOUSE, TVC_BYKEYBOARD, TVC_UNKNOWN}));
}

TEST_F(TreeControlTest, AnEditedTextIsTheOwnersToTake) {
    struct Case {
        const char* name;
        std::function<void(WindowOperator&)> end;
        LRESULT answer;
        const wchar_t* heard;  // null: the edit was cancelled
        const wchar_t* text;
    };
    const auto enter = [](WindowOperator& op) { op.PressKey(Key::Enter); };
    // In the Escape row the owner answers TRUE and the text still stays a1: a cancelled edit has
    // no text to take.
    const Case cases[] = {
        {"Enter, taken", enter, TRUE, L"a1 new", L"a1 new"},
        {"Enter, refused", enter, FALSE, L"a1 new", L"a1"},
        {"Escape", [](WindowOperator& op) { op.PressKey(Key::Escape); }, TRUE, nullptr, L"a1"},
        {"the focus moves on", [](WindowOperator& op) { op.SetFocus(kButton); }, TRUE, L"a1 new",
         L"a1 new"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An earlier row may have left the text as "a1 new", so each row first sets it back to a1.
        TVITEMW rename;
        rename.mask = TVIF_TEXT;
        rename.hItem = a1;
        rename.pszText = const_cast<LPWSTR>(L"a1");
        Send(TVM_SETITEMW, 0, &rename);
        Send(TVM_SELECTITEM, TVGN_CARET, a1);
        SetFocus(tree);
        // Stays empty when the notification carries no text, which tells a cancelled edit from one
        // that ended with an empty text. The text is copied, as it is compared only after the
        // editor is gone.
        std::optional<std::wstring> heard;
        owner.answer = [&](NMHDR* header) -> LRESULT {
            if (header->code != TVN_ENDLABELEDITW) {
                return 0;
            }
            const auto* info = reinterpret_cast<NMTVDISPINFOW*>(header);
            if (info->item.pszText != nullptr) {
                heard = info->item.pszText;
            }
            // Checked inside the notification: the tree must have let go of its editor before it
            // asks the owner.
            EXPECT_EQ(Send(TVM_GETEDITCONTROL), 0) << "the editor is gone first";
            return c.answer;
        };
        WindowOperator op(top);
        op.PressKey(Key::F2);
        // Kept so that the test can check, after the edit ends, that this very window was
        // destroyed.
        HWND editor = reinterpret_cast<HWND>(Send(TVM_GETEDITCONTROL));
        ASSERT_TRUE(IsWindow(editor));
        EXPECT_EQ(op.Focused(), editor);
        EXPECT_EQ(TreeEditing(tree), a1);
        // Had the tree taken this key, the selection would have gone to B. In the editor it puts
        // the caret after "a1", so the insertion gives "a1 new".
        op.PressKey(Key::End);  // the editor's own keys: the caret, not the selection
        op.Insert(kTreeLabelEditId, L" new");
        EXPECT_EQ(TreeSelection(tree), a1);
        c.end(op);
        EXPECT_FALSE(IsWindow(editor));
        EXPECT_EQ(TreeEditing(tree), nullptr);
        EXPECT_EQ(heard.has_value(), c.heard != nullptr);
        // The check above does not stop the test when it fails, so `heard` is tested again before
        // it is read.
        if (c.heard != nullptr && heard) {
            EXPECT_EQ(*heard, c.heard);
        }
        EXPECT_EQ(a1->text, c.text);
    }
    // Without TVS_EDITLABELS, F2 edits nothing.
    tree->style &= ~TVS_EDITLABELS;
    WindowOperator(top).PressKey(Key::F2);
    EXPECT_EQ(TreeEditing(tree), nullptr);
}

TEST_F(TreeControlTest, DeletedItemsAreGoneWithTheirChildren) {
    struct Heard : WindowObserver {
        void OnWindowChanged(HWND, WindowChange) override {}
        // Logs "-" before an item goes, "x" once it is gone and "+" for the remaining kind of
        // change; plain changes are left out. The text is read in each case, so the item's record
        // must still be readable during the "x" call.
        void OnItemChanged(HWND, HTREEITEM item, ItemChange change) override {
            if (change != ItemChange::Changed) {
                log += (change == ItemChange::Deleting ? "-" : change == ItemChange::Deleted ? "x" : "+") +
                       std::string(item->text.begin(), item->text.end()) + " ";
            }
        }
        std::string log;
    } heard;
    // The observer is a local object, so it has to be removed again before the test ends.
    AddWindowObserver(&heard);
    // The selection is put inside the branch to be deleted, so the deletion has to deal with it;
    // afterwards nothing is selected.
    Send(TVM_SELECTITEM, TVGN_CARET, a2);
    EXPECT_TRUE(Send(TVM_DELETEITEM, 0, a));
    RemoveWindowObserver(&heard);
    // Children go before their parent and the last child first: a2, a1, then A, each finished
    // before the next begins.
    EXPECT_EQ(heard.log, "-a2 xa2 -a1 xa1 -A xA ");
    EXPECT_EQ(Texts(TreeTopItems(tree)), "B");
    // B was second at the top level; with A gone its row is counted anew from 0.
    EXPECT_EQ(b->row, 0u);
    EXPECT_FALSE(IsTreeItem(tree, a1));
    EXPECT_EQ(TreeSelection(tree), nullptr);
    TVITEMW tv;
    tv.mask = TVIF_TEXT;
    // `a` still holds the old handle value. Messages that name it must fail, and the operator must
    // throw.
    tv.hItem = a;
    EXPECT_FALSE(Send(TVM_GETITEMW, 0, &tv));
    EXPECT_FALSE(Send(TVM_DELETEITEM, 0, a));
    EXPECT_THROW(WindowOperator(top).SelectTreeItem(kTree, a), OperatorError);
}

TEST_F(TreeControlTest, SortedInsertionAndTheDump) {
    // Sorting ignores case: apple goes between A and B, though a plain comparison of character
    // codes would put it after B. Cherry then goes after B.
    Insert(nullptr, L"apple", 0, TVI_SORT);
    Insert(nullptr, L"Cherry", 0, TVI_SORT);
    Insert(a, L"a0", 0, TVI_FIRST);
    // The new child gives B something to open, which is why the dump marks B as collapsed and does
    // not list b1. Items without children, such as apple, carry no mark.
    Insert(b, L"b1", 1);
    EXPECT_EQ(Texts(TreeTopItems(tree)), "A apple B Cherry");
    EXPECT_EQ(TreeDumpLines(tree),
              "  item \"A\" expanded selected\n"
              "    item \"a0\"\n"
              "    item \"a1\"\n"
              "    item \"a2\"\n"
              "  item \"apple\"\n"
              "  item \"B\" collapsed\n"
              "  item \"Cherry\"\n");
}

}  // namespace
