/*
 * Models a tree view as a window procedure over items kept in the window's class data. Messages
 * and keys check handles against the live set, then share the same operations to insert, delete,
 * expand, select and edit. These ask or tell the owner through TVN_ notifications and tell
 * observers through NotifyItemObservers. An owner's handler may change the tree before it returns,
 * so several operations check the item again after notifying. Selecting can end an edit and open
 * ancestors, and folding can move the selection, so the operations call one another.
 */
#include "TreeControl.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <memory>
#include <unordered_set>

#include "EditControl.h"
#include "JsonQuote.h"

namespace {

constexpr int kRowHeight = 18;  // where the label editor stands: the row's place, unscrolled
constexpr int kIndent = 19;

// What a tree keeps with its window: the items under an invisible top, the selection and the
// edit of a text under way.
class TreeData : public WindowExtra {
  public:
    // The kids vectors hold plain pointers; live is what owns the items, so one pass over it frees
    // the tree at any depth.
    ~TreeData() override {
        for (HTREEITEM item : live) {
            delete item;
        }
    }
    // Never handed out as a handle: a top-level item has a null parent, and code that needs its
    // siblings picks top.kids instead.
    _TREEITEM top;
    // Holds every item between Insert and Delete. It also decides whether a handle is valid.
    std::unordered_set<HTREEITEM> live;
    HTREEITEM selected = nullptr;
    // Set shortly before editor while an edit starts, and cleared together with it in EndEdit.
    HTREEITEM editing = nullptr;
    HWND editor = nullptr;
};

// Gives null for a handle that is no window and for a window whose class data is not a tree's, so
// the public functions can be asked about either.
TreeData* DataOf(HWND tree) {
    return IsWindow(tree) ? dynamic_cast<TreeData*>(tree->classData.get()) : nullptr;
}

TreeData& MakeData(HWND tree) {
    if (TreeData* data = DataOf(tree); data != nullptr) {
        return *data;
    }
    auto data = std::make_unique<TreeData>();
    // The reference is taken before the move; the object stays at the same heap address when
    // classData takes it over.
    TreeData& made = *data;
    tree->classData = std::move(data);
    return made;
}

// The item a message names, or null when it is none of this tree's.
HTREEITEM Valid(const TreeData& data, HTREEITEM item) {
    // Looks the address up without reading through it, so a handle to a deleted item can be tested
    // too.
    return item != nullptr && data.live.count(item) != 0 ? item : nullptr;
}

HTREEITEM ItemParam(LPARAM lParam) { return reinterpret_cast<HTREEITEM>(lParam); }

bool LessNoCase(const std::wstring& a, const std::wstring& b) {
    return std::lexicographical_compare(
        a.begin(), a.end(), b.begin(), b.end(),
        [](wchar_t x, wchar_t y) { return std::towlower(x) < std::towlower(y); });
}

// Keeps the rule that row is the item's index among its siblings. Only items from the changed
// position on need it: an insert at 1 among three items renumbers 1, 2 and 3.
void Renumber(std::vector<HTREEITEM>& kids, size_t from) {
    for (size_t i = from; i < kids.size(); ++i) {
        kids[i]->row = i;
    }
}

bool IsExpanded(HTREEITEM item) { return (item->state & TVIS_EXPANDED) != 0; }

// The shown items in order: an item's children follow it while it is expanded.
HTREEITEM NextShown(const TreeData& data, HTREEITEM item) {
    // With A open over B and C, and D after A, the order is A, B, C, D. From C there is no next
    // sibling, so the loop climbs to A and takes D. Climbing past the last top item gives null.
    if (IsExpanded(item) && !item->kids.empty()) {
        return item->kids.front();
    }
    for (HTREEITEM at = item; at != nullptr; at = at->parent) {
        const std::vector<HTREEITEM>& siblings = at->parent != nullptr ? at->parent->kids
                                                                        : data.top.kids;
        if (at->row + 1 < siblings.size()) {
            return siblings[at->row + 1];
        }
    }
    return nullptr;
}

HTREEITEM LastShownBelow(HTREEITEM item) {
    while (IsExpanded(item) && !item->kids.empty()) {
        item = item->kids.back();
    }
    return item;
}

// The reverse of NextShown: the deepest last item shown under the previous sibling, or the parent
// when there is none. The first top item gives null.
HTREEITEM PreviousShown(const TreeData& data, HTREEITEM item) {
    const std::vector<HTREEITEM>& siblings = item->parent != nullptr ? item->parent->kids
                                                                      : data.top.kids;
    if (item->row > 0) {
        return LastShownBelow(siblings[item->row - 1]);
    }
    return item->parent;
}

// The selection is kept in TreeData alone, so TVIS_SELECTED is worked out here and never stored in
// the item. A description taken before a selection change is therefore out of date after it.
TVITEMW Describe(const TreeData& data, HTREEITEM item) {
    TVITEMW tv;
    if (item != nullptr) {
        tv.mask = TVIF_HANDLE | TVIF_PARAM | TVIF_STATE;
        tv.hItem = item;
        tv.lParam = item->lParam;
        tv.state = item->state | (item == data.selected ? TVIS_SELECTED : 0);
    }
    return tv;
}

// Returns the owner's answer. For the notifications sent before a change, the callers treat
// nonzero as a refusal.
LRESULT Notify(HWND tree, UINT code, NMHDR* header) { return NotifyParentOf(tree, code, header); }

HTREEITEM Insert(HWND tree, TreeData& data, const TVINSERTSTRUCTW& insert) {
    HTREEITEM parent = insert.hParent == TVI_ROOT || insert.hParent == nullptr
                           ? nullptr
                           : Valid(data, insert.hParent);
    // A named parent that is not in this tree fails the insert; only TVI_ROOT and null mean the
    // top level.
    if (parent == nullptr && insert.hParent != TVI_ROOT && insert.hParent != nullptr) {
        return nullptr;
    }
    std::vector<HTREEITEM>& kids = parent != nullptr ? parent->kids : data.top.kids;
    auto item = std::make_unique<_TREEITEM>();
    const TVITEMW& tv = insert.item;
    if ((tv.mask & TVIF_TEXT) != 0 && tv.pszText != nullptr) {
        item->text = tv.pszText;
    }
    if ((tv.mask & TVIF_PARAM) != 0) {
        item->lParam = tv.lParam;
    }
    if ((tv.mask & TVIF_CHILDREN) != 0) {
        item->children = tv.cChildren;
    }
    // The end is the default, and it also serves an hInsertAfter that is not a child of this
    // parent.
    size_t at = kids.size();
    if (insert.hInsertAfter == TVI_FIRST) {
        at = 0;
    } else if (insert.hInsertAfter == TVI_SORT) {
        // Relies on siblings already being in order. upper_bound places the new item after equal
        // names: "b" among "a", "B", "c" goes to index 2.
        at = static_cast<size_t>(
            std::upper_bound(kids.begin(), kids.end(), item->text,
                             [](const std::wstring& text, HTREEITEM k) { return LessNoCase(text, k->text); }) -
            kids.begin());
    } else if (HTREEITEM after = Valid(data, insert.hInsertAfter);
               after != nullptr && after->parent == parent) {
        at = after->row + 1;
    }
    item->parent = parent;
    // From here the live set owns the item.
    HTREEITEM made = item.release();
    data.live.insert(made);
    kids.insert(kids.begin() + static_cast<std::ptrdiff_t>(at), made);
    Renumber(kids, at);
    // A parent that was to be asked about its children, or was said to have none, now has one for
    // certain, so HasChildren need not ask the owner.
    if (parent != nullptr && parent->children != 1) {
        parent->children = 1;
    }
    // Sent last, when links, rows and the live set agree, so an observer can walk the tree.
    NotifyItemObservers(tree, made, ItemChange::Inserted);
    return made;
}

void EndEdit(HWND tree, bool keep);

void Delete(HWND tree, TreeData& data, HTREEITEM item) {
    // An edit on the item or below it is cancelled while the item still exists, because EndEdit
    // describes that item to the owner.
    if (data.editing == item || IsTreeItemBelow(data.editing, item)) {
        EndEdit(tree, false);
    }
    // Each call removes the child from this vector, which ends the loop. Taking the last one first
    // leaves no later siblings to renumber.
    while (!item->kids.empty()) {
        Delete(tree, data, item->kids.back());
    }
    // Observers hear Deleting while the item is still linked, and Deleted once it is out of the
    // tree but before its memory is freed. Its children are gone by both calls.
    NotifyItemObservers(tree, item, ItemChange::Deleting);
    std::vector<HTREEITEM>& siblings = item->parent != nullptr ? item->parent->kids : data.top.kids;
    siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(item->row));
    Renumber(siblings, item->row);
    // No neighbour is selected instead, and no selection notification is sent from here.
    if (data.selected == item) {
        data.selected = nullptr;
    }
    data.live.erase(item);
    NotifyItemObservers(tree, item, ItemChange::Deleted);
    delete item;
}

// Existing children settle the answer. Otherwise the stored count does, unless it is
// I_CHILDRENCALLBACK: then the owner is asked through TVN_GETDISPINFOW and the answer is stored as
// 1 or 0, so later calls need not ask.
bool HasChildren(HWND tree, HTREEITEM item) {
    if (!item->kids.empty()) {
        return true;
    }
    if (item->children == I_CHILDRENCALLBACK) {
        NMTVDISPINFOW info;
        info.item.mask = TVIF_CHILDREN;
        info.item.hItem = item;
        info.item.lParam = item->lParam;
        Notify(tree, TVN_GETDISPINFOW, &info.hdr);
        // Known from now on; asking changes nothing that is shown, so nobody is told.
        if (IsTreeItem(tree, item)) {
            item->children = info.item.cChildren != 0 ? 1 : 0;
        }
    }
    return item->children != 0;
}

bool Select(HWND tree, TreeData& data, HTREEITEM item, UINT action);

// Returns true only when the item really opened or closed. A request for the state it already has,
// a refusal by the owner and an item without children all give false.
bool Expand(HWND tree, TreeData& data, HTREEITEM item, UINT code) {
    const bool expanded = IsExpanded(item);
    // TVE_TOGGLE is 3, the bits of TVE_COLLAPSE (1) and TVE_EXPAND (2) together, so all its bits
    // are compared before TVE_EXPAND is tested alone.
    const bool wanted = (code & TVE_TOGGLE) == TVE_TOGGLE ? !expanded : (code & TVE_EXPAND) != 0;
    if (wanted == expanded) {
        return false;
    }
    if (wanted && !HasChildren(tree, item)) {
        return false;
    }
    NMTREEVIEWW nm;
    nm.action = wanted ? TVE_EXPAND : TVE_COLLAPSE;
    nm.itemNew = Describe(data, item);
    // An item lists its children once, the first time it opens.
    if ((!wanted || (item->state & TVIS_EXPANDEDONCE) == 0) &&
        Notify(tree, TVN_ITEMEXPANDINGW, &nm.hdr) != 0) {
        // A refused first opening leaves TVIS_EXPANDEDONCE unset, so the owner is asked again next
        // time.
        return false;
    }
    // The owner's handler may have deleted the item; its state must not be touched then.
    if (!IsTreeItem(tree, item)) {
        return false;
    }
    if (wanted) {
        // An owner that fills items on demand inserts the children during the notification above.
        // The first opening thus sends TVN_ITEMEXPANDINGW and finds them in kids; later openings
        // skip that notification but still send TVN_ITEMEXPANDEDW. Closing sends both each time.
        item->state |= TVIS_EXPANDEDONCE;
        if (item->kids.empty()) {
            item->children = 0;  // it turned out to have none
            NotifyItemObservers(tree, item, ItemChange::Changed);
            return false;
        }
        item->state |= TVIS_EXPANDED;
    } else {
        item->state &= ~TVIS_EXPANDED;
    }
    NotifyItemObservers(tree, item, ItemChange::Changed);
    // Described again so that the owner sees the new TVIS_EXPANDED bit.
    nm.itemNew = Describe(data, item);
    Notify(tree, TVN_ITEMEXPANDEDW, &nm.hdr);
    // A selection folded away moves up to the item that folded.
    if (!wanted && IsTreeItemBelow(data.selected, item)) {
        Select(tree, data, item, TVC_UNKNOWN);
    }
    return true;
}

// Opens the ancestors but not the item itself. They are collected from the parent upwards and
// opened from the outermost down; if the owner refuses one, it stays closed and the loop goes on.
void EnsureVisible(HWND tree, TreeData& data, HTREEITEM item) {
    std::vector<HTREEITEM> chain;
    for (HTREEITEM at = item->parent; at != nullptr; at = at->parent) {
        chain.push_back(at);
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!IsExpanded(*it)) {
            Expand(tree, data, *it, TVE_EXPAND);
        }
    }
}

bool Select(HWND tree, TreeData& data, HTREEITEM item, UINT action) {
    // Selecting the current item succeeds without any notification; this includes clearing an
    // empty selection.
    if (item == data.selected) {
        return true;
    }
    // Moving the selection accepts the text being edited, subject to the owner's answer, before
    // the owner hears of the move.
    if (data.editing != nullptr) {
        EndEdit(tree, true);
    }
    NMTREEVIEWW nm;
    nm.action = action;
    nm.itemOld = Describe(data, data.selected);
    nm.itemNew = Describe(data, item);
    if (Notify(tree, TVN_SELCHANGINGW, &nm.hdr) != 0) {
        return false;
    }
    // The item may have been deleted while the owner was deciding.
    if (item != nullptr && !IsTreeItem(tree, item)) {
        return false;
    }
    // Read after the notification, because a deletion in the owner's handler clears data.selected.
    const HTREEITEM old = Valid(data, data.selected);
    // Set before the ancestors open, so whoever is notified of those expansions already sees the
    // new selection.
    data.selected = item;
    if (item != nullptr) {
        EnsureVisible(tree, data, item);
    }
    if (old != nullptr) {
        NotifyItemObservers(tree, old, ItemChange::Changed);
    }
    if (item != nullptr) {
        NotifyItemObservers(tree, item, ItemChange::Changed);
    }
    // Both are described again, since TVIS_SELECTED has passed from the old item to the new one.
    nm.itemOld = Describe(data, old);
    nm.itemNew = Describe(data, item);
    Notify(tree, TVN_SELCHANGEDW, &nm.hdr);
    return true;
}

// The label editor's procedure: the edit's own, and losing the focus ends the edit as Enter does.
LRESULT LabelEditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KILLFOCUS) {
        // EndEdit clears editor before it moves the focus, so the focus loss it causes itself does
        // not match here and cannot end the edit twice.
        if (TreeData* data = DataOf(hwnd->parent); data != nullptr && data->editor == hwnd) {
            EndEdit(hwnd->parent, true);
            return 0;
        }
    }
    return CallWindowProcW(EditProc, hwnd, message, wParam, lParam);
}

// Where the editor stands: over the item's row as the rows stand unscrolled.
RECT EditorRect(HWND tree, const TreeData& data, HTREEITEM item) {
    // Counts the shown items that come before this one. For the third shown item at depth 1 in a
    // tree 200 wide, row is 2, left is 2 * 19 = 38, top is 36, right is 196 and bottom is 54.
    int row = 0;
    for (HTREEITEM at = data.top.kids.empty() ? nullptr : data.top.kids.front();
         at != nullptr && at != item; at = NextShown(data, at)) {
        ++row;
    }
    int depth = 0;
    for (HTREEITEM at = item->parent; at != nullptr; at = at->parent) {
        ++depth;
    }
    const int left = (depth + 1) * kIndent;
    const int width = tree->rect.right - tree->rect.left;
    // Keeps the editor at least 40 wide when a deep indent or a narrow tree leaves little room.
    return {left, row * kRowHeight, std::max(left + 40, width - 4), (row + 1) * kRowHeight};
}

HWND EditLabel(HWND tree, TreeData& data, HTREEITEM item) {
    if ((tree->style & TVS_EDITLABELS) == 0) {
        return nullptr;
    }
    // Only one edit runs at a time. Ending the earlier one notifies the owner, which may delete
    // the item asked for, hence the check that follows.
    if (data.editing != nullptr) {
        EndEdit(tree, true);
    }
    if (!IsTreeItem(tree, item)) {
        return nullptr;
    }
    // The result is not used: the edit goes on even if the owner refuses the selection.
    Select(tree, data, item, TVC_UNKNOWN);
    NMTVDISPINFOW info;
    info.item = Describe(data, item);
    info.item.mask |= TVIF_TEXT;
    // Points at the item's own text, so the owner can read the current name while it decides
    // whether to allow the edit.
    info.item.pszText = item->text.data();
    if (Notify(tree, TVN_BEGINLABELEDITW, &info.hdr) != 0 || !IsTreeItem(tree, item)) {
        return nullptr;
    }
    data.editing = item;  // known to whoever sees the editor made
    HWND editor = CreateWindowRecord(WindowClass::Edit, tree, kTreeLabelEditId, item->text,
                                     WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL,
                                     EditorRect(tree, data, item));
    // Installed before the editor gets the focus, so that a later loss of focus reaches
    // LabelEditProc.
    SetWindowProc(editor, LabelEditProc);
    data.editor = editor;
    NotifyItemObservers(tree, item, ItemChange::Changed);
    SetFocus(editor);
    SendMessageW(editor, EM_SETSEL, 0, -1);  // the whole name, ready to type over
    return editor;
}

// Ends the edit under way: the owner hears the new text (`keep`) or none, and takes the text by
// answering TRUE. The editor goes first, so that the owner may show a message over the tree.
void EndEdit(HWND tree, bool keep) {
    TreeData* data = DataOf(tree);
    // With no edit under way there is nothing to do, so a second call is harmless.
    if (data == nullptr || data->editing == nullptr) {
        return;
    }
    const HTREEITEM item = data->editing;
    HWND editor = data->editor;
    // Read now, because the editor is destroyed before the owner is asked.
    std::wstring text = WindowText(editor);
    // Cleared before the focus moves: otherwise the editor's WM_KILLFOCUS would call EndEdit again
    // from inside this call.
    data->editing = nullptr;
    data->editor = nullptr;
    // The tree takes the focus only from the editor. If the focus has already gone to another
    // window, it stays there.
    if (GetFocus() == editor) {
        SetFocus(tree);
    }
    DestroyWindow(editor);
    NotifyItemObservers(tree, item, ItemChange::Changed);
    NMTVDISPINFOW info;
    info.item = Describe(*data, item);
    info.item.mask |= TVIF_TEXT;
    // A null text tells the owner that the edit was cancelled.
    info.item.pszText = keep ? text.data() : nullptr;
    // The item is checked after the owner's answer, as its handler may delete it. A text equal to
    // the current one, perhaps already set by that handler, causes no second notification.
    if (Notify(tree, TVN_ENDLABELEDITW, &info.hdr) != 0 && keep && IsTreeItem(tree, item) &&
        item->text != text) {
        item->text = text;
        NotifyItemObservers(tree, item, ItemChange::Changed);
    }
}

LRESULT GetItem(HWND tree, const TreeData& data, TVITEMW* tv) {
    if (tv == nullptr || Valid(data, tv->hItem) == nullptr) {
        return FALSE;
    }
    HTREEITEM item = tv->hItem;
    if ((tv->mask & TVIF_TEXT) != 0 && tv->pszText != nullptr && tv->cchTextMax > 0) {
        // One place is kept for the terminator: with cchTextMax 4, "Folder" is returned as "Fol".
        const size_t n = std::min(item->text.size(), static_cast<size_t>(tv->cchTextMax - 1));
        std::wmemcpy(tv->pszText, item->text.data(), n);
        tv->pszText[n] = 0;
    }
    if ((tv->mask & TVIF_PARAM) != 0) {
        tv->lParam = item->lParam;
    }
    if ((tv->mask & TVIF_STATE) != 0) {
        // A stateMask of 0 asks for all bits.
        tv->state = Describe(data, item).state & (tv->stateMask != 0 ? tv->stateMask : ~0U);
    }
    if ((tv->mask & TVIF_CHILDREN) != 0) {
        // This may send TVN_GETDISPINFOW to the owner when the answer is not yet known.
        tv->cChildren = HasChildren(tree, item) ? 1 : 0;
    }
    return TRUE;
}

LRESULT SetItem(HWND tree, const TreeData& data, const TVITEMW* tv) {
    if (tv == nullptr || Valid(data, tv->hItem) == nullptr) {
        return FALSE;
    }
    HTREEITEM item = tv->hItem;
    if ((tv->mask & TVIF_TEXT) != 0) {
        // A null text with TVIF_TEXT set empties the name.
        item->text = tv->pszText != nullptr ? tv->pszText : L"";
    }
    if ((tv->mask & TVIF_PARAM) != 0) {
        item->lParam = tv->lParam;
    }
    if ((tv->mask & TVIF_CHILDREN) != 0) {
        // Setting I_CHILDRENCALLBACK makes HasChildren ask the owner again while the item has no
        // children in the tree.
        item->children = tv->cChildren;
    }
    NotifyItemObservers(tree, item, ItemChange::Changed);
    return TRUE;
}

HTREEITEM NextItem(const TreeData& data, UINT code, HTREEITEM item) {
    const std::vector<HTREEITEM>& top = data.top.kids;
    // These two codes do not depend on an item, so they are answered before a null item ends the
    // search.
    switch (code) {
        case TVGN_ROOT:
            return top.empty() ? nullptr : top.front();
        case TVGN_CARET:
            return data.selected;
        default:
            break;
    }
    if (item == nullptr) {
        return nullptr;
    }
    const std::vector<HTREEITEM>& siblings = item->parent != nullptr ? item->parent->kids : top;
    switch (code) {
        case TVGN_NEXT:
            return item->row + 1 < siblings.size() ? siblings[item->row + 1] : nullptr;
        case TVGN_PREVIOUS:
            return item->row > 0 ? siblings[item->row - 1] : nullptr;
        case TVGN_PARENT:
            return item->parent;
        case TVGN_CHILD:
            return item->kids.empty() ? nullptr : item->kids.front();
        // Visible here means that the ancestors are expanded; scrolling plays no part.
        case TVGN_NEXTVISIBLE:
            return NextShown(data, item);
        case TVGN_PREVIOUSVISIBLE:
            return PreviousShown(data, item);
        default:
            return nullptr;
    }
}

void DumpItems(HWND tree, const std::vector<HTREEITEM>& items, int depth, std::string& out) {
    const TreeData* data = DataOf(tree);
    for (HTREEITEM item : items) {
        out += std::string(static_cast<size_t>(2 * depth), ' ') + "item " + JsonQuote(item->text);
        if (IsExpanded(item)) {
            // An open item says expanded, a closed one with children says collapsed, and a leaf
            // says neither. Only open items are followed down, so the dump holds what is shown.
            out += " expanded";
        } else if (HasChildren(tree, item)) {
            // Writing the dump can ask the owner about children, and the answer is then kept in
            // the item.
            out += " collapsed";
        }
        if (item == data->selected) {
            out += " selected";
        }
        if (item == data->editing) {
            out += " editing";
        }
        out += "\n";
        if (IsExpanded(item)) {
            DumpItems(tree, item->kids, depth + 1, out);
        }
    }
}

}  // namespace

LRESULT TreeViewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    TreeData& data = MakeData(hwnd);
    // Looked up for every message, even where lParam is a structure's address or a flag. That is
    // harmless, since the lookup reads nothing through the pointer and such a value simply gives
    // null.
    const HTREEITEM item = Valid(data, ItemParam(lParam));
    switch (message) {
        case TVM_INSERTITEMW:
            return lParam != 0 ? reinterpret_cast<LRESULT>(Insert(
                                     hwnd, data, *reinterpret_cast<const TVINSERTSTRUCTW*>(lParam)))
                               : 0;
        case TVM_DELETEITEM:
            // TVI_ROOT is not a live item, so it has to be recognized before the null check below;
            // it empties the whole tree.
            if (ItemParam(lParam) == TVI_ROOT) {
                while (!data.top.kids.empty()) {
                    Delete(hwnd, data, data.top.kids.back());
                }
                return TRUE;
            }
            if (item == nullptr) {
                return FALSE;
            }
            Delete(hwnd, data, item);
            return TRUE;
        case TVM_EXPAND:
            return item != nullptr && Expand(hwnd, data, item, static_cast<UINT>(wParam)) ? TRUE
                                                                                           : FALSE;
        case TVM_GETCOUNT:
            return static_cast<LRESULT>(data.live.size());
        case TVM_GETNEXTITEM:
            // An unknown handle becomes null, which still lets TVGN_ROOT and TVGN_CARET answer.
            return reinterpret_cast<LRESULT>(
                NextItem(data, static_cast<UINT>(wParam), Valid(data, ItemParam(lParam))));
        case TVM_SELECTITEM:
            // Only the caret can be set. A zero lParam clears the selection, while a nonzero
            // handle that is not in the tree is refused.
            if (wParam != TVGN_CARET || (lParam != 0 && item == nullptr)) {
                return FALSE;
            }
            return Select(hwnd, data, item, TVC_UNKNOWN) ? TRUE : FALSE;
        case TVM_ENSUREVISIBLE:
            if (item == nullptr) {
                return FALSE;
            }
            EnsureVisible(hwnd, data, item);
            return TRUE;
        case TVM_GETEDITCONTROL:
            return reinterpret_cast<LRESULT>(data.editor);
        case TVM_EDITLABELW:
            return item != nullptr ? reinterpret_cast<LRESULT>(EditLabel(hwnd, data, item)) : 0;
        case TVM_ENDEDITLABELNOW:
            if (data.editing == nullptr) {
                return FALSE;
            }
            // A wParam of 0 offers the text to the owner; any other value cancels the edit.
            EndEdit(hwnd, wParam == 0);
            return TRUE;
        case TVM_GETITEMW:
            return GetItem(hwnd, data, reinterpret_cast<TVITEMW*>(lParam));
        case TVM_SETITEMW:
            return SetItem(hwnd, data, reinterpret_cast<const TVITEMW*>(lParam));
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

// Returns true when the tree has used the key, and false to leave it to the caller. Most movement
// keys only choose next, and the shared end of the function selects it.
bool TreeKey(HWND tree, Key key) {
    TreeData* data = DataOf(tree);
    if (data == nullptr) {
        return false;
    }
    if (data->editing != nullptr) {
        if (key == Key::Enter || key == Key::Escape) {
            EndEdit(tree, key == Key::Enter);
            return true;
        }
        return false;  // the editor's
    }
    const std::vector<HTREEITEM>& top = data->top.kids;
    HTREEITEM at = Valid(*data, data->selected);
    HTREEITEM next = nullptr;
    switch (key) {
        case Key::Up:
            next = at != nullptr ? PreviousShown(*data, at) : nullptr;
            break;
        case Key::Down:
            // With nothing selected, Down starts at the first item, whereas Up does nothing.
            next = at != nullptr ? NextShown(*data, at) : (top.empty() ? nullptr : top.front());
            break;
        case Key::Home:
            next = top.empty() ? nullptr : top.front();
            break;
        case Key::End:
            next = top.empty() ? nullptr : LastShownBelow(top.back());
            break;
        case Key::Left:
            // Left closes an open item first; pressed again, it moves to the parent.
            if (at != nullptr && IsExpanded(at)) {
                Expand(tree, *data, at, TVE_COLLAPSE);
                return true;
            }
            next = at != nullptr ? at->parent : nullptr;
            break;
        case Key::Right:
            // Right on a closed item tries to open it and is used up even if nothing opens. On an
            // open item it moves to the first child.
            if (at != nullptr && !IsExpanded(at)) {
                Expand(tree, *data, at, TVE_EXPAND);
                return true;
            }
            next = at != nullptr && !at->kids.empty() ? at->kids.front() : nullptr;
            break;
        case Key::Enter:
            // A folded item with children opens; otherwise Enter is the dialog's.
            return at != nullptr && !IsExpanded(at) && HasChildren(tree, at) &&
                   Expand(tree, *data, at, TVE_EXPAND);
        case Key::F2:
            // F2 is used up even when the tree does not allow its labels to be edited.
            if (at != nullptr && (tree->style & TVS_EDITLABELS) != 0) {
                EditLabel(tree, *data, at);
            }
            return true;
        default:
            return false;
    }
    // At either end of the tree next is null: the selection stays, but the key still counts as
    // used.
    if (next != nullptr) {
        Select(tree, *data, next, TVC_BYKEYBOARD);
    }
    return true;
}

const std::vector<HTREEITEM>& TreeTopItems(HWND tree) {
    // The function returns a reference, so a window that is no tree needs a lasting empty list.
    // For a real tree the reference is to the live list, which inserts and deletes change.
    static const std::vector<HTREEITEM> kNone;
    const TreeData* data = DataOf(tree);
    return data != nullptr ? data->top.kids : kNone;
}

HTREEITEM TreeSelection(HWND tree) {
    const TreeData* data = DataOf(tree);
    return data != nullptr ? data->selected : nullptr;
}

HTREEITEM TreeEditing(HWND tree) {
    const TreeData* data = DataOf(tree);
    return data != nullptr ? data->editing : nullptr;
}

// Strictly below: an item is not below itself, and a null item is below nothing. Delete and Expand
// rely on the latter when there is no edit or selection.
bool IsTreeItemBelow(HTREEITEM item, HTREEITEM ancestor) {
    for (HTREEITEM at = item != nullptr ? item->parent : nullptr; at != nullptr; at = at->parent) {
        if (at == ancestor) {
            return true;
        }
    }
    return false;
}

// Accepts a handle whose item may be gone, which is why the operations above use it after calling
// the owner.
bool IsTreeItem(HWND tree, HTREEITEM item) {
    const TreeData* data = DataOf(tree);
    return data != nullptr && Valid(*data, item) != nullptr;
}

bool TreeItemHasChildren(HWND tree, HTREEITEM item) {
    // The order matters: HasChildren reads the item, so the handle has to be checked first.
    return IsTreeItem(tree, item) && HasChildren(tree, item);
}

void SelectTreeItem(HWND tree, HTREEITEM item, UINT action) {
    // A null or unknown item is ignored, so this function cannot clear the selection;
    // SelectShownTreeItem can.
    if (TreeData* data = DataOf(tree); data != nullptr && Valid(*data, item) != nullptr) {
        Select(tree, *data, item, action);
    }
}

// Counts by walking the shown order, so items under a closed parent are left out, unlike
// TVM_GETCOUNT.
size_t ShownTreeItemCount(HWND tree) {
    const TreeData* data = DataOf(tree);
    size_t count = 0;
    for (HTREEITEM item = data != nullptr ? NextItem(*data, TVGN_ROOT, nullptr) : nullptr;
         item != nullptr; item = NextShown(*data, item)) {
        ++count;
    }
    return count;
}

void SelectShownTreeItem(HWND tree, int index) {
    TreeData* data = DataOf(tree);
    if (data == nullptr) {
        return;
    }
    // Index 0 is the first shown item. With three items shown, 2 selects the third, while -1 or 3
    // ends with null and clears the selection, as a click on empty space would.
    HTREEITEM item = index < 0 ? nullptr : NextItem(*data, TVGN_ROOT, nullptr);
    for (int i = 0; i < index && item != nullptr; ++i) {
        item = NextShown(*data, item);
    }
    Select(tree, *data, item, TVC_BYMOUSE);
}

std::string TreeDumpLines(HWND tree) {
    std::string out;
    if (DataOf(tree) != nullptr) {
        // Depth 1 indents the top items by two spaces, and each level below adds two more.
        DumpItems(tree, TreeTopItems(tree), 1, out);
    }
    return out;
}
