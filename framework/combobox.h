/*
 * Wraps the CB_ messages of a combo box whose list, selection and item data live in the control,
 * not in the object. Calls go to m_hWnd and return when the control has handled them, so an index
 * refers to the list as it is at that moment and may shift after an insertion or deletion. The
 * owner-draw virtuals get their structures through OnChildNotify.
 */
#pragma once
// CComboBox: a combo box. Owner-drawn combo boxes are drawn and measured by DrawItem / MeasureItem,
// reached through the parent's reflected WM_DRAWITEM / WM_MEASUREITEM (also the measuring that a combo
// box created with Create asks for while it is being created).
#include "framework/str.h"
#include "framework/wnd.h"

class CComboBox : public CWnd {
    DECLARE_DYNAMIC(CComboBox)
public:
    CComboBox() {}
    virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // Index results are CB_ERR (-1) on failure.
    int GetCount() const { return (int)::SendMessageA(m_hWnd, CB_GETCOUNT, 0, 0); }
    int GetCurSel() const { return (int)::SendMessageA(m_hWnd, CB_GETCURSEL, 0, 0); }
    // Index -1 clears the selection, and the control then returns CB_ERR although nothing went
    // wrong. No CBN_SELCHANGE is sent.
    int SetCurSel(int index) { return (int)::SendMessageA(m_hWnd, CB_SETCURSEL, (WPARAM)index, 0); }
    // With CBS_SORT the text goes to its sorted place, so use the returned index; InsertString
    // does not sort, and its index -1 appends.
    int AddString(LPCSTR text) { return (int)::SendMessageA(m_hWnd, CB_ADDSTRING, 0, (LPARAM)text); }
    int InsertString(int index, LPCSTR text) { return (int)::SendMessageA(m_hWnd, CB_INSERTSTRING, (WPARAM)index, (LPARAM)text); }
    // Returns the number of items left, not an index.
    int DeleteString(UINT index) { return (int)::SendMessageA(m_hWnd, CB_DELETESTRING, index, 0); }
    void ResetContent() { ::SendMessageA(m_hWnd, CB_RESETCONTENT, 0, 0); }
    // The buffer must hold GetLBTextLen(index) + 1 characters, as the terminator is written too.
    int GetLBText(int index, LPSTR buffer) const { return (int)::SendMessageA(m_hWnd, CB_GETLBTEXT, (WPARAM)index, (LPARAM)buffer); }
    void GetLBText(int index, CString& text) const;
    int GetLBTextLen(int index) const { return (int)::SendMessageA(m_hWnd, CB_GETLBTEXTLEN, (WPARAM)index, 0); }
    // Matches a prefix, ignoring case, from the item after startAfter and wrapping round; -1
    // searches the whole list from the top.
    int FindString(int startAfter, LPCSTR text) const { return (int)::SendMessageA(m_hWnd, CB_FINDSTRING, (WPARAM)startAfter, (LPARAM)text); }
    int FindStringExact(int startAfter, LPCSTR text) const { return (int)::SendMessageA(m_hWnd, CB_FINDSTRINGEXACT, (WPARAM)startAfter, (LPARAM)text); }
    int SelectString(int startAfter, LPCSTR text) { return (int)::SendMessageA(m_hWnd, CB_SELECTSTRING, (WPARAM)startAfter, (LPARAM)text); }
    // A stored value of -1 looks the same as CB_ERR.
    DWORD_PTR GetItemData(int index) const { return (DWORD_PTR)::SendMessageA(m_hWnd, CB_GETITEMDATA, (WPARAM)index, 0); }
    int SetItemData(int index, DWORD_PTR data) { return (int)::SendMessageA(m_hWnd, CB_SETITEMDATA, (WPARAM)index, (LPARAM)data); }
    void* GetItemDataPtr(int index) const { return (void*)GetItemData(index); }
    int SetItemDataPtr(int index, void* data) { return SetItemData(index, (DWORD_PTR)data); }
    // Index -1 means the selection field instead of a list item.
    int GetItemHeight(int index) const { return (int)::SendMessageA(m_hWnd, CB_GETITEMHEIGHT, (WPARAM)index, 0); }
    int SetItemHeight(int index, UINT height) { return (int)::SendMessageA(m_hWnd, CB_SETITEMHEIGHT, (WPARAM)index, height); }
    BOOL GetDroppedState() const { return (BOOL)::SendMessageA(m_hWnd, CB_GETDROPPEDSTATE, 0, 0); }
    void ShowDropDown(BOOL show = TRUE) { ::SendMessageA(m_hWnd, CB_SHOWDROPDOWN, show, 0); }
    int SetDroppedWidth(UINT width) { return (int)::SendMessageA(m_hWnd, CB_SETDROPPEDWIDTH, width, 0); }
    int GetDroppedWidth() const { return (int)::SendMessageA(m_hWnd, CB_GETDROPPEDWIDTH, 0, 0); }
    // Start in the low word, end in the high word: 0x00050002 selects from position 2 up to 5.
    DWORD GetEditSel() const { return (DWORD)::SendMessageA(m_hWnd, CB_GETEDITSEL, 0, 0); }
    BOOL SetEditSel(int start, int end) { return (BOOL)::SendMessageA(m_hWnd, CB_SETEDITSEL, 0, MAKELPARAM(start, end)); }
    BOOL LimitText(int maxChars) { return (BOOL)::SendMessageA(m_hWnd, CB_LIMITTEXT, (WPARAM)maxChars, 0); }
    BOOL GetComboBoxInfo(PCOMBOBOXINFO info) const;

    // Owner drawing (defaults: nothing; CompareItem 0).
    virtual void DrawItem(LPDRAWITEMSTRUCT dis);
    virtual void MeasureItem(LPMEASUREITEMSTRUCT mis);
    virtual int CompareItem(LPCOMPAREITEMSTRUCT cis);
    virtual void DeleteItem(LPDELETEITEMSTRUCT dis);

    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};
