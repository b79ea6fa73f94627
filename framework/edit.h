/*
 * Wraps the system edit control as a window class whose inline methods each send one message to
 * m_hWnd, so the control must be created first. Positions count characters from the start of the
 * text, while lines are numbered from 0.
 */
#pragma once
// CEdit: an edit control.
#include "framework/wnd.h"

class CEdit : public CWnd {
    DECLARE_DYNAMIC(CEdit)
public:
    CEdit() {}
    virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    void SetSel(int start, int end, BOOL noScroll = FALSE);
    void GetSel(int& start, int& end) const;
    // Packs the start in the low word and the end in the high word: a selection from 2 to 5 gives
    // 0x00050002. Use the two-argument form for positions above 65535.
    DWORD GetSel() const { return (DWORD)::SendMessageA(m_hWnd, EM_GETSEL, 0, 0); }
    void ReplaceSel(LPCSTR text, BOOL canUndo = FALSE) { ::SendMessageA(m_hWnd, EM_REPLACESEL, canUndo, (LPARAM)text); }
    void SetLimitText(UINT maxChars) { ::SendMessageA(m_hWnd, EM_SETLIMITTEXT, maxChars, 0); }
    // Zero asks for the control's default maximum, not for an empty text.
    void LimitText(int maxChars = 0) { ::SendMessageA(m_hWnd, EM_LIMITTEXT, (WPARAM)maxChars, 0); }
    UINT GetLimitText() const { return (UINT)::SendMessageA(m_hWnd, EM_GETLIMITTEXT, 0, 0); }
    BOOL SetReadOnly(BOOL readOnly = TRUE) { return (BOOL)::SendMessageA(m_hWnd, EM_SETREADONLY, readOnly, 0); }
    int GetLineCount() const { return (int)::SendMessageA(m_hWnd, EM_GETLINECOUNT, 0, 0); }
    // Copies line `index` into buffer (at most maxLength bytes, no NUL added); returns the bytes copied.
    int GetLine(int index, LPSTR buffer, int maxLength) const;
    // With -1 it gives the start of the line that holds the caret; a line past the end gives -1.
    int LineIndex(int line = -1) const { return (int)::SendMessageA(m_hWnd, EM_LINEINDEX, (WPARAM)line, 0); }
    int LineLength(int charIndex = -1) const { return (int)::SendMessageA(m_hWnd, EM_LINELENGTH, (WPARAM)charIndex, 0); }
    // The message wants the horizontal amount first, so the arguments are swapped here.
    void LineScroll(int lines, int chars = 0) { ::SendMessageA(m_hWnd, EM_LINESCROLL, (WPARAM)chars, lines); }
    BOOL GetModify() const { return (BOOL)::SendMessageA(m_hWnd, EM_GETMODIFY, 0, 0); }
    void SetModify(BOOL modified = TRUE) { ::SendMessageA(m_hWnd, EM_SETMODIFY, modified, 0); }
    void SetPasswordChar(char ch) { ::SendMessageA(m_hWnd, EM_SETPASSWORDCHAR, (BYTE)ch, 0); }
    void SetMargins(UINT left, UINT right) { ::SendMessageA(m_hWnd, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(left, right)); }
    BOOL CanUndo() const { return (BOOL)::SendMessageA(m_hWnd, EM_CANUNDO, 0, 0); }
    BOOL Undo() { return (BOOL)::SendMessageA(m_hWnd, EM_UNDO, 0, 0); }
    void Clear() { ::SendMessageA(m_hWnd, WM_CLEAR, 0, 0); }
    void Copy() { ::SendMessageA(m_hWnd, WM_COPY, 0, 0); }
    void Cut() { ::SendMessageA(m_hWnd, WM_CUT, 0, 0); }
    void Paste() { ::SendMessageA(m_hWnd, WM_PASTE, 0, 0); }
};
