/*
 * Routes a window's messages to the C++ object attached to it and keeps the two in step when
 * either goes away. They share a FrameworkLink kept in the window's extra slot, where Attach
 * stores the object and the procedure it replaced. A message then runs from FrameworkProc through
 * AfxCallWndProc to WindowProc, whose OnWndMsg searches the message maps, derived class first.
 * What no row handles falls to DefWindowProc and the replaced procedure.
 */
#include "Wnd.h"

#include <memory>

#include "DataExchange.h"
#include "Exception.h"

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
    // The row loops stop at End and the walk up the bases stops at the null function, so this map
    // closes a chain that reaches it.
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, AfxSig::End, {}}};
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

namespace {

// What the framework keeps with a window: its permanent object, the wrapper FromHandle hands
// out when there is none, and the procedure the framework's took the place of. Freed with the
// window, which leaves the objects detached.
class FrameworkLink : public WindowExtra {
  public:
    ~FrameworkLink() override {
        // The handles are cleared before the members are destroyed: the wrapper's destructor calls
        // Detach, which with a null handle finds no link and so leaves this dying one alone.
        if (permanent != nullptr) {
            permanent->m_hWnd = nullptr;
        }
        if (temp) {
            temp->m_hWnd = nullptr;
        }
    }
    CWnd* permanent = nullptr;
    std::unique_ptr<CWnd> temp;
    WNDPROC super = nullptr;
};

FrameworkLink* LinkOf(HWND hwnd) {
    // IsWindow comes first so that a dead handle is not dereferenced. The cast gives null for an
    // empty slot or an extra of another type.
    return ::IsWindow(hwnd) ? dynamic_cast<FrameworkLink*>(hwnd->extra.get()) : nullptr;
}

// The caller must have checked that the window exists, since the handle is dereferenced here.
FrameworkLink& MakeLink(HWND hwnd) {
    if (FrameworkLink* link = LinkOf(hwnd); link != nullptr) {
        return *link;
    }
    auto link = std::make_unique<FrameworkLink>();
    FrameworkLink& made = *link;
    hwnd->extra = std::move(link);
    return made;
}

// The row for a control's message (WM_COMMAND, WM_NOTIFY) with this id and code, the class's
// own map before its bases'; null when none has one.
const AFX_MSGMAP_ENTRY* FindControlRow(const AFX_MSGMAP* map, UINT message, AfxSig sig, UINT id,
                                       UINT code) {
    for (; map != nullptr; map = map->pfnGetBaseMap != nullptr ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->sig != AfxSig::End; ++e) {
            // The signature must match too, because it decides which member of pfn may be called.
            if (e->message == message && e->sig == sig && e->id == id && e->code == code) {
                return e;
            }
        }
    }
    return nullptr;
}

// The procedure of every window with a permanent object: the object's WindowProc.
LRESULT FrameworkProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    FrameworkLink* link = LinkOf(hwnd);
    if (link == nullptr) {
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    if (link->permanent == nullptr) {
        // Detach leaves this procedure installed, so a window whose object has gone gets its
        // earlier behaviour from here.
        return CallWindowProcW(link->super, hwnd, message, wParam, lParam);
    }
    return AfxCallWndProc(link->permanent, message, wParam, lParam);
}

}  // namespace

CWnd::~CWnd() { Detach(); }

CWnd* CWnd::FromHandlePermanent(HWND hwnd) {
    FrameworkLink* link = LinkOf(hwnd);
    return link != nullptr ? link->permanent : nullptr;
}

CWnd* CWnd::FromHandle(HWND hwnd) {
    if (!::IsWindow(hwnd)) {
        return nullptr;
    }
    FrameworkLink& link = MakeLink(hwnd);
    if (link.permanent != nullptr) {
        return link.permanent;
    }
    // One wrapper is made per window and reused. It does not replace the window's procedure, so
    // messages sent to the window do not reach its map.
    if (!link.temp) {
        link.temp = std::make_unique<CWnd>();
        link.temp->m_hWnd = hwnd;
    }
    return link.temp.get();
}

BOOL CWnd::Attach(HWND hwnd) {
    // An object holds one window and a window one permanent object, so a second attachment on
    // either side is refused with nothing changed.
    if (!::IsWindow(hwnd) || m_hWnd != nullptr || FromHandlePermanent(hwnd) != nullptr) {
        return FALSE;
    }
    FrameworkLink& link = MakeLink(hwnd);
    m_hWnd = hwnd;
    link.permanent = this;
    // The replaced procedure is saved only once. After Detach and a new Attach, FrameworkProc is
    // still in place; swapping again would save it as its own predecessor, and unhandled messages
    // would lose the class's behaviour.
    if (link.super == nullptr) {
        link.super = ::SetWindowProc(hwnd, FrameworkProc);
    }
    return TRUE;
}

HWND CWnd::Detach() {
    HWND hwnd = m_hWnd;
    // Comparing with this keeps a temporary wrapper from clearing the permanent object's
    // attachment.
    if (FrameworkLink* link = LinkOf(hwnd); link != nullptr && link->permanent == this) {
        link->permanent = nullptr;
    }
    m_hWnd = nullptr;
    return hwnd;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
    if (parent == nullptr) {
        return FALSE;
    }
    return Attach(::GetDlgItem(parent->m_hWnd, static_cast<int>(id)));
}

CWnd* CWnd::GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }

int CWnd::SetDlgCtrlID(int id) {
    if (!::IsWindow(m_hWnd)) {
        return 0;
    }
    const int previous = m_hWnd->id;
    m_hWnd->id = id;
    return previous;
}

CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }

void CWnd::ClientToScreen(LPRECT rect) const {
    POINT origin;
    ::ClientToScreen(m_hWnd, &origin);
    // Adding one offset to both edges keeps the size: with the client origin at (100, 50), left 10
    // and right 30 become 110 and 130.
    rect->left += origin.x;
    rect->right += origin.x;
    rect->top += origin.y;
    rect->bottom += origin.y;
}

void CWnd::ScreenToClient(LPRECT rect) const {
    POINT origin;
    ::ClientToScreen(m_hWnd, &origin);
    rect->left -= origin.x;
    rect->right -= origin.x;
    rect->top -= origin.y;
    rect->bottom -= origin.y;
}

CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }

BOOL CWnd::UpdateData(BOOL saveAndValidate) {
    CDataExchange dx(this, saveAndValidate);
    DoDataExchange(&dx);
    return TRUE;
}

BOOL CWnd::DestroyWindow() { return ::DestroyWindow(m_hWnd); }

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result)) {
        result = DefWindowProc(message, wParam, lParam);
    }
    return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == WM_COMMAND) {
        // Control messages are matched by id and code, not by message alone, so they skip the loop
        // below. For WM_COMMAND the result keeps the caller's 0.
        return OnCommand(wParam, lParam);
    }
    if (message == WM_NOTIFY) {
        return OnNotify(wParam, lParam, result);
    }
    for (const AFX_MSGMAP* map = GetMessageMap(); map != nullptr;
         map = map->pfnGetBaseMap != nullptr ? map->pfnGetBaseMap() : nullptr) {
        // The first row that is run ends the search, so a derived class's handler hides its
        // base's.
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->sig != AfxSig::End; ++e) {
            if (e->message != message) {
                continue;
            }
            switch (e->sig) {
                case AfxSig::Destroy:
                    (this->*(e->pfn.command))();
                    // The class's own behaviour still runs for WM_DESTROY.
                    return FALSE;
                case AfxSig::DrawItem: {
                    (this->*(e->pfn.drawItem))(static_cast<int>(wParam),
                                               reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
                    *result = TRUE;
                    return TRUE;
                }
                case AfxSig::Message: {
                    *result = (this->*(e->pfn.message))(wParam, lParam);
                    return TRUE;
                }
                // These rows also need an id and a code. The break leaves only the switch, and the
                // search goes on.
                case AfxSig::Command:
                case AfxSig::Notify:
                case AfxSig::End:
                    break;
            }
        }
    }
    return FALSE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM) {
    // The low word is the control's id and the high word its notification code: 0x00010064 means
    // id 100, code 1.
    const AFX_MSGMAP_ENTRY* e =
        FindControlRow(GetMessageMap(), WM_COMMAND, AfxSig::Command, LOWORD(wParam), HIWORD(wParam));
    if (e == nullptr) {
        return FALSE;
    }
    (this->*(e->pfn.command))();
    return TRUE;
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* result) {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header == nullptr) {
        return FALSE;
    }
    const AFX_MSGMAP_ENTRY* e = FindControlRow(GetMessageMap(), WM_NOTIFY, AfxSig::Notify,
                                               static_cast<UINT>(header->idFrom), header->code);
    if (e == nullptr) {
        return FALSE;
    }
    *result = 0;
    (this->*(e->pfn.notify))(header, result);
    return TRUE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The class's own behaviour: the procedure the framework's took the place of.
    const FrameworkLink* link = LinkOf(m_hWnd);
    const WNDPROC super = link != nullptr && link->super != nullptr ? link->super
                          : ::IsWindow(m_hWnd)                      ? m_hWnd->proc
                                                                    : nullptr;
    // FrameworkProc would lead straight back to this object's WindowProc, so the answer is 0
    // instead of an endless recursion.
    return super != FrameworkProc ? ::CallWindowProcW(super, m_hWnd, message, wParam, lParam) : 0;
}

LRESULT AfxCallWndProc(CWnd* wnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Only a CException thrown as an object is caught; a thrown pointer or another type passes on
    // to the sender.
    try {
        return wnd->WindowProc(message, wParam, lParam);
    } catch (const CException& e) {
        e.ReportError();
        return 0;
    }
}
