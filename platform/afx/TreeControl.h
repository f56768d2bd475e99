// The tree-view class: items in a hierarchy, each with its text, a value of the owner's, an
// expanded state and whether it has children, known before they are listed. The owner lists
// children lazily: the first expansion of an item sends TVN_ITEMEXPANDINGW, and the owner inserts
// them then; an item inserted with cChildren I_CHILDRENCALLBACK has the owner asked
// (TVN_GETDISPINFOW) the first time anyone needs to know. Notifications reach the parent as
// WM_NOTIFY; TVN_SELCHANGEDW after every change of the selection, TVN_ENDLABELEDITW when an
// edit of an item's text ends (the owner answers TRUE to take the new text).
//
// An HTREEITEM lives from its insertion to its deletion (or the tree's); a message naming one that
// is gone does nothing and answers FALSE (null).
#pragma once

#include <string>
#include <vector>

#include "Keys.h"
#include "WindowModel.h"

constexpr UINT TVM_FIRST = 0x1100;
constexpr UINT TVM_DELETEITEM = TVM_FIRST + 1;   // lParam: the item, or TVI_ROOT for all
constexpr UINT TVM_EXPAND = TVM_FIRST + 2;       // wParam: TVE_*; lParam: the item
constexpr UINT TVM_GETCOUNT = TVM_FIRST + 5;
constexpr UINT TVM_GETNEXTITEM = TVM_FIRST + 10;  // wParam: TVGN_*; lParam: the item
constexpr UINT TVM_SELECTITEM = TVM_FIRST + 11;   // wParam: TVGN_CARET; lParam: the item or null
constexpr UINT TVM_GETEDITCONTROL = TVM_FIRST + 15;
constexpr UINT TVM_ENSUREVISIBLE = TVM_FIRST + 20;  // expands the item's ancestors
constexpr UINT TVM_ENDEDITLABELNOW = TVM_FIRST + 22;  // wParam: TRUE cancels
constexpr UINT TVM_INSERTITEMW = TVM_FIRST + 50;      // lParam: TVINSERTSTRUCTW*
constexpr UINT TVM_GETITEMW = TVM_FIRST + 62;         // lParam: TVITEMW*
constexpr UINT TVM_SETITEMW = TVM_FIRST + 63;
constexpr UINT TVM_EDITLABELW = TVM_FIRST + 65;  // lParam: the item; answers the editor

constexpr UINT TVE_COLLAPSE = 0x1;
constexpr UINT TVE_EXPAND = 0x2;
constexpr UINT TVE_TOGGLE = 0x3;

constexpr UINT TVGN_ROOT = 0x0;
constexpr UINT TVGN_NEXT = 0x1;
constexpr UINT TVGN_PREVIOUS = 0x2;
constexpr UINT TVGN_PARENT = 0x3;
constexpr UINT TVGN_CHILD = 0x4;
constexpr UINT TVGN_NEXTVISIBLE = 0x6;
constexpr UINT TVGN_PREVIOUSVISIBLE = 0x7;
constexpr UINT TVGN_CARET = 0x9;

constexpr UINT TVIF_TEXT = 0x0001;
constexpr UINT TVIF_PARAM = 0x0004;
constexpr UINT TVIF_STATE = 0x0008;
constexpr UINT TVIF_HANDLE = 0x0010;
constexpr UINT TVIF_CHILDREN = 0x0040;

constexpr UINT TVIS_SELECTED = 0x0002;
constexpr UINT TVIS_EXPANDED = 0x0020;
constexpr UINT TVIS_EXPANDEDONCE = 0x0040;

constexpr int I_CHILDRENCALLBACK = -1;

constexpr DWORD TVS_HASBUTTONS = 0x0001;
constexpr DWORD TVS_HASLINES = 0x0002;
constexpr DWORD TVS_LINESATROOT = 0x0004;
constexpr DWORD TVS_EDITLABELS = 0x0008;  // F2 and TVM_EDITLABELW edit an item's text
constexpr DWORD TVS_SHOWSELALWAYS = 0x0020;

// How a selection came about (NMTREEVIEWW::action of TVN_SELCHANGEDW).
constexpr UINT TVC_UNKNOWN = 0x0;
constexpr UINT TVC_BYMOUSE = 0x1;
constexpr UINT TVC_BYKEYBOARD = 0x2;

constexpr UINT TVN_FIRST = 0U - 400U;
constexpr UINT TVN_SELCHANGINGW = TVN_FIRST - 50;  // answer TRUE to keep the old selection
constexpr UINT TVN_SELCHANGEDW = TVN_FIRST - 51;
constexpr UINT TVN_GETDISPINFOW = TVN_FIRST - 52;    // item.mask TVIF_CHILDREN: fill cChildren
constexpr UINT TVN_ITEMEXPANDINGW = TVN_FIRST - 54;  // answer TRUE to refuse
constexpr UINT TVN_ITEMEXPANDEDW = TVN_FIRST - 55;
constexpr UINT TVN_BEGINLABELEDITW = TVN_FIRST - 59;  // answer TRUE to refuse
constexpr UINT TVN_ENDLABELEDITW = TVN_FIRST - 60;    // pszText null: cancelled; TRUE takes it

inline const HTREEITEM TVI_ROOT = reinterpret_cast<HTREEITEM>(static_cast<intptr_t>(-0x10000));
inline const HTREEITEM TVI_FIRST = reinterpret_cast<HTREEITEM>(static_cast<intptr_t>(-0x0FFFF));
inline const HTREEITEM TVI_LAST = reinterpret_cast<HTREEITEM>(static_cast<intptr_t>(-0x0FFFE));
inline const HTREEITEM TVI_SORT = reinterpret_cast<HTREEITEM>(static_cast<intptr_t>(-0x0FFFD));

struct TVITEMW {
    UINT mask = 0;
    HTREEITEM hItem = nullptr;
    UINT state = 0;
    UINT stateMask = 0;
    LPWSTR pszText = nullptr;
    int cchTextMax = 0;
    int cChildren = 0;  // 0 none, 1 some (perhaps not listed yet), I_CHILDRENCALLBACK: ask
    LPARAM lParam = 0;
};

struct TVINSERTSTRUCTW {
    HTREEITEM hParent = TVI_ROOT;
    HTREEITEM hInsertAfter = TVI_LAST;  // an item, TVI_FIRST, TVI_LAST or TVI_SORT (by text)
    TVITEMW item;
};

struct NMTREEVIEWW {
    NMHDR hdr;
    UINT action = 0;  // TVE_* of an expansion, TVC_* of a selection
    TVITEMW itemOld;
    TVITEMW itemNew;
};

struct NMTVDISPINFOW {
    NMHDR hdr;
    TVITEMW item;
};

// One item; the tree owns it. Read by dumps and views, changed only through the messages.
struct _TREEITEM {
    std::wstring text;
    LPARAM lParam = 0;
    UINT state = 0;     // TVIS_EXPANDED, TVIS_EXPANDEDONCE
    int children = 0;   // as TVITEMW::cChildren
    HTREEITEM parent = nullptr;  // null at the top
    size_t row = 0;     // its place among its parent's children
    std::vector<HTREEITEM> kids;
};

// The label editor a tree makes for TVM_EDITLABELW: an Edit child of the tree with this id.
constexpr int kTreeLabelEditId = 15000;

LRESULT TreeViewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// A person's keys: Up, Down (the previous and next shown item), Home, End, Left (collapse, else
// the parent), Right (expand, else the first child), Enter (expands a folded item that has
// children; otherwise not taken, so the dialog's default button has it), F2 (edits the selected
// item's text where TVS_EDITLABELS allows). While its text is edited, Enter ends the edit and
// keeps the new text, Escape ends it and keeps the old.
bool TreeKey(HWND tree, Key key);

// For dumps and views: the tree's top items, the selected item (null: none), the item whose
// text is being edited (null: none); empty or null for a window that is no tree.
const std::vector<HTREEITEM>& TreeTopItems(HWND tree);
HTREEITEM TreeSelection(HWND tree);
HTREEITEM TreeEditing(HWND tree);
// Whether an item has children, asking the owner first where it said to be asked.
bool TreeItemHasChildren(HWND tree, HTREEITEM item);
// Whether the item is an item of the tree, now.
bool IsTreeItem(HWND tree, HTREEITEM item);
// Whether `item` is a child of `ancestor`, or a child's child, ...; false for null.
bool IsTreeItemBelow(HTREEITEM item, HTREEITEM ancestor);
// A person's selection (TVC_BYMOUSE, TVC_BYKEYBOARD): as TVM_SELECTITEM, with its action told.
void SelectTreeItem(HWND tree, HTREEITEM item, UINT action);
// The shown items (those whose parents are all expanded) counted and selected by their place
// in the dump's order, so a script's `select` reads a tree as a list: -1 selects none.
size_t ShownTreeItemCount(HWND tree);
void SelectShownTreeItem(HWND tree, int index);
// The tree's dump: one line per item whose parents are all expanded, indented by two blanks
// per level below the control's line: `item "TEXT"` and the words that apply of `expanded`,
// `collapsed` (it has children not shown), `selected`, `editing`.
std::string TreeDumpLines(HWND tree);
