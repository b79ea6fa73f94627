#pragma once
// CRichEditCtrl: a rich-edit control of the window class "RichEdit20A" (riched20.dll is loaded by Create).
// Character positions count characters (a GBK double-byte character counts once).
#include "framework/str.h"
#include "framework/wnd.h"

#include <richedit.h>
#include <richole.h>

class CRichEditCtrl : public CWnd {
    DECLARE_DYNAMIC(CRichEditCtrl)
public:
    CRichEditCtrl() {}
    virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    // Loads riched20.dll once for the process; FALSE when it is missing.
    static BOOL LoadLibrary();

    void GetSel(CHARRANGE& range) const { ::SendMessageA(m_hWnd, EM_EXGETSEL, 0, (LPARAM)&range); }
    void SetSel(CHARRANGE& range) { ::SendMessageA(m_hWnd, EM_EXSETSEL, 0, (LPARAM)&range); }
    void SetSel(long start, long end);
    void ReplaceSel(LPCSTR text, BOOL canUndo = FALSE) { ::SendMessageA(m_hWnd, EM_REPLACESEL, canUndo, (LPARAM)text); }
    CString GetSelText() const;
    // The text of [start, end).
    CString GetTextRange(long start, long end) const;
    long GetTextLength() const { return (long)::SendMessageA(m_hWnd, WM_GETTEXTLENGTH, 0, 0); }
    BOOL SetSelectionCharFormat(CHARFORMAT2A& format) { return (BOOL)::SendMessageA(m_hWnd, EM_SETCHARFORMAT, SCF_SELECTION, (LPARAM)&format); }
    DWORD GetSelectionCharFormat(CHARFORMAT2A& format) const;
    DWORD SetEventMask(DWORD mask) { return (DWORD)::SendMessageA(m_hWnd, EM_SETEVENTMASK, 0, (LPARAM)mask); }
    DWORD GetEventMask() const { return (DWORD)::SendMessageA(m_hWnd, EM_GETEVENTMASK, 0, 0); }
    UINT SetOptions(WORD op, DWORD flags) { return (UINT)::SendMessageA(m_hWnd, EM_SETOPTIONS, op, (LPARAM)flags); }
    UINT GetOptions() const { return (UINT)::SendMessageA(m_hWnd, EM_GETOPTIONS, 0, 0); }
    COLORREF SetBackgroundColor(BOOL system, COLORREF color) { return (COLORREF)::SendMessageA(m_hWnd, EM_SETBKGNDCOLOR, system, (LPARAM)color); }
    long StreamIn(int format, EDITSTREAM& stream) { return (long)::SendMessageA(m_hWnd, EM_STREAMIN, format, (LPARAM)&stream); }
    long StreamOut(int format, EDITSTREAM& stream) { return (long)::SendMessageA(m_hWnd, EM_STREAMOUT, format, (LPARAM)&stream); }
    // The control's OLE interface with a reference for the caller, or null.
    IRichEditOle* GetIRichEditOle() const;
};
