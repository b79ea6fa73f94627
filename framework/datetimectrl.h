#pragma once
// CDateTimeCtrl: a date-time picker (with its drop-down month calendar).
#include "framework/wnd.h"

#include <commctrl.h>

class CDateTimeCtrl : public CWnd {
    DECLARE_DYNAMIC(CDateTimeCtrl)
public:
    CDateTimeCtrl() {}
    virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // GDT_VALID when a time was read, GDT_NONE for an unchecked picker, GDT_ERROR on failure.
    DWORD GetTime(LPSYSTEMTIME time) const { return (DWORD)::SendMessageA(m_hWnd, DTM_GETSYSTEMTIME, 0, (LPARAM)time); }
    BOOL SetTime(const SYSTEMTIME* time) { return (BOOL)::SendMessageA(m_hWnd, DTM_SETSYSTEMTIME, GDT_VALID, (LPARAM)time); }
    // A custom display format (e.g. "yyyy-MM-dd"); null restores the style's default.
    BOOL SetFormat(LPCSTR format) { return (BOOL)::SendMessageA(m_hWnd, DTM_SETFORMATA, 0, (LPARAM)format); }
    // The drop-down calendar while it is open, else null.
    HWND GetMonthCalCtrl() const { return (HWND)::SendMessageA(m_hWnd, DTM_GETMONTHCAL, 0, 0); }
};
