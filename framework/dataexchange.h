#pragma once
// CDataExchange and the DDX_/DDV_ functions that DoDataExchange calls to move values between a window's
// controls and its members. UpdateData(FALSE) fills the controls, UpdateData(TRUE) reads them back.
//
// A value that cannot be read (not a number, out of range) shows a message box, puts the focus on the
// control and marks the exchange failed: the remaining DDX_ calls of that exchange do nothing and
// UpdateData returns FALSE. Nothing is thrown.
#include "framework/wnd.h"

class CDataExchange {
public:
    CDataExchange(CWnd* dlgWnd, BOOL saveAndValidate);

    // The control's window for an exchange (fails the exchange when there is none).
    HWND PrepareCtrl(int id);
    HWND PrepareEditCtrl(int id);
    // Marks the exchange failed and gives the focus to the last prepared control.
    void Fail();

    BOOL m_bSaveAndValidate;  // TRUE: controls to members
    CWnd* m_pDlgWnd;
    BOOL m_bFailed;
    HWND m_hWndLastControl;
    BOOL m_bEditLastControl;
};

// Binds the control of the given id to a window object (subclasses it once): from then on the control's
// messages and reflected notifications go to the object's class.
void DDX_Control(CDataExchange* dx, int id, CWnd& control);

// Window text <-> value. Numbers are decimal; doubles use up to 15 significant digits, floats 6.
void DDX_Text(CDataExchange* dx, int id, CString& value);
void DDX_Text(CDataExchange* dx, int id, int& value);
void DDX_Text(CDataExchange* dx, int id, UINT& value);
void DDX_Text(CDataExchange* dx, int id, long& value);
void DDX_Text(CDataExchange* dx, int id, DWORD& value);
void DDX_Text(CDataExchange* dx, int id, short& value);
void DDX_Text(CDataExchange* dx, int id, BYTE& value);
void DDX_Text(CDataExchange* dx, int id, double& value);
void DDX_Text(CDataExchange* dx, int id, float& value);

// Check box state (BST_UNCHECKED, BST_CHECKED, BST_INDETERMINATE).
void DDX_Check(CDataExchange* dx, int id, int& value);
// Index of the checked button in the radio group that starts at id (-1: none).
void DDX_Radio(CDataExchange* dx, int id, int& value);
// Selected index of a combo box / list box (-1: none).
void DDX_CBIndex(CDataExchange* dx, int id, int& index);
void DDX_LBIndex(CDataExchange* dx, int id, int& index);

// Validation after reading (only when saving).
void DDV_MaxChars(CDataExchange* dx, const CString& value, int maxChars);
void DDV_MinMaxInt(CDataExchange* dx, int value, int minValue, int maxValue);
void DDV_MinMaxUInt(CDataExchange* dx, UINT value, UINT minValue, UINT maxValue);
void DDV_MinMaxDouble(CDataExchange* dx, double value, double minValue, double maxValue);
