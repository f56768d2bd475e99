// CDateTimeCtrl: a date-time picker holding one SYSTEMTIME.
#pragma once

#include "Wnd.h"

// Passes the time by pointer in a synchronous message, so the caller's SYSTEMTIME need only live
// through the call.
class CDateTimeCtrl : public CWnd {
public:
    BOOL SetTime(const SYSTEMTIME* time) {
        return static_cast<BOOL>(::SendMessageW(m_hWnd, DTM_SETSYSTEMTIME, GDT_VALID,
                                                reinterpret_cast<LPARAM>(time)));
    }
    // The time comes back through `time`; the return value is only the message's status.
    DWORD GetTime(SYSTEMTIME* time) const {
        return static_cast<DWORD>(::SendMessageW(m_hWnd, DTM_GETSYSTEMTIME, 0,
                                                 reinterpret_cast<LPARAM>(time)));
    }
};
