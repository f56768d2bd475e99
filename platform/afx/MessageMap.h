// Message maps: a declarative table beside each class, one row per handled notification or
// message, chained to the base class's table. A row names the message, the notification code,
// the control id and the member function; the dispatcher calls the first row that matches,
// searching the class's own table before its base's.
#pragma once

#include "platform/win32/WinTypes.h"
#include "platform/win32/WinUser.h"

class CCmdTarget;
struct DRAWITEMSTRUCT;

// The member function of a row, in the form its signature calls for.
union AfxHandler {
    void (CCmdTarget::*command)();
    void (CCmdTarget::*drawItem)(int, DRAWITEMSTRUCT*);
    LRESULT (CCmdTarget::*message)(WPARAM, LPARAM);
    void (CCmdTarget::*notify)(NMHDR*, LRESULT*);
};

// The signature a row's member function has, so the dispatcher can call it correctly.
enum class AfxSig {
    End,
    Command,   // void ()                           WM_COMMAND rows
    Destroy,   // void ()                           WM_DESTROY
    DrawItem,  // void (int, DRAWITEMSTRUCT*)        WM_DRAWITEM
    Message,   // LRESULT (WPARAM, LPARAM)           any other message
    Notify,    // void (NMHDR*, LRESULT* answer)     WM_NOTIFY rows
};

struct AFX_MSGMAP_ENTRY {
    UINT message;
    UINT code;
    UINT id;
    AfxSig sig;
    AfxHandler pfn;
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

#define DECLARE_MESSAGE_MAP()                          \
protected:                                             \
    static const AFX_MSGMAP* GetThisMessageMap();      \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                          \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const AFX_MSGMAP* theClass::GetThisMessageMap() {                                  \
        using ThisClass [[maybe_unused]] = theClass;                                                    \
        using TheBaseClass = baseClass;                                                \
        static const AFX_MSGMAP_ENTRY entries[] = {
#define END_MESSAGE_MAP()                                                        \
    {0, 0, 0, AfxSig::End, {}}};                                            \
    static const AFX_MSGMAP map = {&TheBaseClass::GetThisMessageMap, &entries[0]}; \
    return &map;                                                                 \
    }

#define AFX_PMSG_COMMAND(fn) \
    {.command = static_cast<void (CCmdTarget::*)()>(static_cast<void (ThisClass::*)()>(fn))}

#define ON_COMMAND(id, fn) {WM_COMMAND, 0, static_cast<UINT>(id), AfxSig::Command, AFX_PMSG_COMMAND(fn)},
#define ON_CONTROL(code, id, fn) \
    {WM_COMMAND, static_cast<UINT>(code), static_cast<UINT>(id), AfxSig::Command, AFX_PMSG_COMMAND(fn)},
#define ON_BN_CLICKED(id, fn) ON_CONTROL(BN_CLICKED, id, fn)
#define ON_EN_CHANGE(id, fn) ON_CONTROL(EN_CHANGE, id, fn)
#define ON_LBN_SELCHANGE(id, fn) ON_CONTROL(LBN_SELCHANGE, id, fn)
#define ON_LBN_DBLCLK(id, fn) ON_CONTROL(LBN_DBLCLK, id, fn)
#define ON_CBN_SELCHANGE(id, fn) ON_CONTROL(CBN_SELCHANGE, id, fn)
#define ON_WM_DESTROY() \
    {WM_DESTROY, 0, 0, AfxSig::Destroy, AFX_PMSG_COMMAND(&ThisClass::OnDestroy)},
#define ON_WM_DRAWITEM()                                                                  \
    {WM_DRAWITEM, 0, 0, AfxSig::DrawItem,                                                 \
     {.drawItem = static_cast<void (CCmdTarget::*)(int, DRAWITEMSTRUCT*)>(                \
          static_cast<void (ThisClass::*)(int, DRAWITEMSTRUCT*)>(&ThisClass::OnDrawItem))}},
#define ON_NOTIFY(code, id, fn)                                                          \
    {WM_NOTIFY, static_cast<UINT>(code), static_cast<UINT>(id), AfxSig::Notify,                \
     {.notify = static_cast<void (CCmdTarget::*)(NMHDR*, LRESULT*)>(                           \
          static_cast<void (ThisClass::*)(NMHDR*, LRESULT*)>(fn))}},
#define ON_MESSAGE(msg, fn)                                                   \
    {static_cast<UINT>(msg), 0, 0, AfxSig::Message,                           \
     {.message = static_cast<LRESULT (CCmdTarget::*)(WPARAM, LPARAM)>(          \
          static_cast<LRESULT (ThisClass::*)(WPARAM, LPARAM)>(fn))}},
