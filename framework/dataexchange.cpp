/*
 * Moves values between controls and members in the direction given by m_bSaveAndValidate. A DDX_
 * function leaves if m_bFailed is set; otherwise it looks the control up with PrepareCtrl or
 * PrepareEditCtrl, which record it as the last control, and reads or writes it. The numeric
 * DDX_Text overloads share three templates that differ in parser, format and message. A failing
 * DDV_ check returns the user to the last control through Fail, so it belongs straight after the
 * DDX_ call for its value.
 */
#include "framework/dataexchange.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace {

// The texts follow the system's dialogs, which are Chinese.
const char kEnterInteger[] = "请输入一个整数。";
const char kEnterPositive[] = "请输入一个正整数。";
const char kEnterNumber[] = "请输入一个数字。";

// True for an empty string as well; used both for missing input and for what follows a number.
bool IsBlank(const char* p)
{
    while (*p == ' ' || *p == '\t')
        ++p;
    return *p == '\0';
}

// Leaves out unchanged on failure. Blanks around the number are accepted: " 12 " gives 12, while
// "12a" fails because the parse stops at the a.
bool ParseSigned(const char* text, long long minValue, long long maxValue, long long& out)
{
    if (IsBlank(text))
        return false;
    char* end = nullptr;
    // strtoll sets errno on overflow but never clears it, so an old error would reject a good
    // number.
    errno = 0;
    const long long v = strtoll(text, &end, 10);
    if (errno != 0 || !IsBlank(end) || v < minValue || v > maxValue)
        return false;
    out = v;
    return true;
}

bool ParseUnsigned(const char* text, unsigned long long maxValue, unsigned long long& out)
{
    const char* p = text;
    while (*p == ' ' || *p == '\t')
        ++p;
    // strtoull accepts a minus sign and wraps, so "-1" would come out as the largest value; it is
    // refused here.
    if (*p == '-' || IsBlank(p))
        return false;
    char* end = nullptr;
    errno = 0;
    const unsigned long long v = strtoull(p, &end, 10);
    if (errno != 0 || !IsBlank(end) || v > maxValue)
        return false;
    out = v;
    return true;
}

bool ParseDouble(const char* text, double& out)
{
    if (IsBlank(text))
        return false;
    char* end = nullptr;
    errno = 0;
    const double v = strtod(text, &end);
    // ERANGE catches numbers such as 1e999 that no double can hold.
    if (errno == ERANGE || !IsBlank(end))
        return false;
    out = v;
    return true;
}

void GetText(CDataExchange* dx, HWND control, CString& text)
{
    (void)dx;
    const int length = ::GetWindowTextLengthA(control);
    LPSTR buffer = text.GetBuffer(length);
    // The size passed includes the terminator, length does not. Empty text and a failed read both
    // return 0 and give an empty string.
    const int n = ::GetWindowTextA(control, buffer, length + 1);
    text.ReleaseBuffer(n > 0 ? n : 0);
}

// The limits are those of T and are checked before the cast: a short field refuses 32768 instead
// of wrapping to -32768.
template <typename T>
void TextSigned(CDataExchange* dx, int id, T& value, long long minValue, long long maxValue)
{
    if (dx->m_bFailed)
        return;
    HWND control = dx->PrepareEditCtrl(id);
    if (!control)
        return;
    if (dx->m_bSaveAndValidate) {
        CString text;
        GetText(dx, control, text);
        long long v = 0;
        if (!ParseSigned(text, minValue, maxValue, v)) {
            // The message box comes before Fail, so that closing it does not take away the focus
            // set there. The member keeps its old value.
            AfxMessageBox(kEnterInteger, MB_ICONEXCLAMATION);
            dx->Fail();
            return;
        }
        value = (T)v;
    } else {
        char buffer[32];
        snprintf(buffer, sizeof buffer, "%lld", (long long)value);
        ::SetWindowTextA(control, buffer);
    }
}

template <typename T>
void TextUnsigned(CDataExchange* dx, int id, T& value, unsigned long long maxValue)
{
    if (dx->m_bFailed)
        return;
    HWND control = dx->PrepareEditCtrl(id);
    if (!control)
        return;
    if (dx->m_bSaveAndValidate) {
        CString text;
        GetText(dx, control, text);
        unsigned long long v = 0;
        if (!ParseUnsigned(text, maxValue, v)) {
            AfxMessageBox(kEnterPositive, MB_ICONEXCLAMATION);
            dx->Fail();
            return;
        }
        value = (T)v;
    } else {
        char buffer[32];
        snprintf(buffer, sizeof buffer, "%llu", (unsigned long long)value);
        ::SetWindowTextA(control, buffer);
    }
}

template <typename T>
void TextFloating(CDataExchange* dx, int id, T& value, int digits)
{
    if (dx->m_bFailed)
        return;
    HWND control = dx->PrepareEditCtrl(id);
    if (!control)
        return;
    if (dx->m_bSaveAndValidate) {
        CString text;
        GetText(dx, control, text);
        double v = 0;
        if (!ParseDouble(text, v)) {
            AfxMessageBox(kEnterNumber, MB_ICONEXCLAMATION);
            dx->Fail();
            return;
        }
        value = (T)v;
    } else {
        char buffer[64];
        // %g drops trailing zeros, and 15 digits hide binary noise: 0.1 shows as 0.1, where 17
        // digits would give 0.10000000000000001.
        snprintf(buffer, sizeof buffer, "%.*g", digits, (double)value);
        ::SetWindowTextA(control, buffer);
    }
}

}  // namespace

CDataExchange::CDataExchange(CWnd* dlgWnd, BOOL saveAndValidate)
    : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dlgWnd), m_bFailed(FALSE), m_hWndLastControl(NULL),
      m_bEditLastControl(FALSE)
{
}

HWND CDataExchange::PrepareCtrl(int id)
{
    HWND control = m_pDlgWnd ? ::GetDlgItem(m_pDlgWnd->m_hWnd, id) : NULL;
    if (!control) {
        // Sets the flag directly: Fail would move the focus to the control of an earlier call.
        m_bFailed = TRUE;
        return NULL;
    }
    m_hWndLastControl = control;
    m_bEditLastControl = FALSE;
    return control;
}

HWND CDataExchange::PrepareEditCtrl(int id)
{
    HWND control = PrepareCtrl(id);
    // PrepareCtrl has just cleared the flag, so it is set afterwards.
    if (control)
        m_bEditLastControl = TRUE;
    return control;
}

void CDataExchange::Fail()
{
    m_bFailed = TRUE;
    // When filling, the focus stays put. In an edit control the whole text is selected, so typing
    // replaces it.
    if (m_bSaveAndValidate && m_hWndLastControl) {
        ::SetFocus(m_hWndLastControl);
        if (m_bEditLastControl)
            ::SendMessageA(m_hWndLastControl, EM_SETSEL, 0, -1);
    }
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control)
{
    // Works in both directions. A control that already has a window is skipped, so later exchanges
    // do not subclass it again and m_hWndLastControl stays as it was.
    if (dx->m_bFailed || control.m_hWnd)
        return;
    HWND hWnd = dx->PrepareCtrl(id);
    if (hWnd && !control.SubclassWindow(hWnd))
        dx->Fail();
}

void DDX_Text(CDataExchange* dx, int id, CString& value)
{
    if (dx->m_bFailed)
        return;
    HWND control = dx->PrepareEditCtrl(id);
    if (!control)
        return;
    if (dx->m_bSaveAndValidate)
        GetText(dx, control, value);
    else
        ::SetWindowTextA(control, value);
}

void DDX_Text(CDataExchange* dx, int id, int& value) { TextSigned(dx, id, value, INT_MIN, INT_MAX); }
void DDX_Text(CDataExchange* dx, int id, long& value) { TextSigned(dx, id, value, LONG_MIN, LONG_MAX); }
void DDX_Text(CDataExchange* dx, int id, short& value) { TextSigned(dx, id, value, SHRT_MIN, SHRT_MAX); }
void DDX_Text(CDataExchange* dx, int id, UINT& value) { TextUnsigned(dx, id, value, UINT_MAX); }
void DDX_Text(CDataExchange* dx, int id, DWORD& value) { TextUnsigned(dx, id, value, 0xFFFFFFFFull); }
void DDX_Text(CDataExchange* dx, int id, BYTE& value) { TextUnsigned(dx, id, value, 255); }
void DDX_Text(CDataExchange* dx, int id, double& value) { TextFloating(dx, id, value, 15); }
void DDX_Text(CDataExchange* dx, int id, float& value) { TextFloating(dx, id, value, 6); }

// A value the control keeps behind one pair of messages (a check state, a selection index).
static void ExchangeByMessages(CDataExchange* dx, int id, int& value, UINT getMessage, UINT setMessage)
{
    if (dx->m_bFailed)
        return;
    HWND control = dx->PrepareCtrl(id);
    if (!control)
        return;
    if (dx->m_bSaveAndValidate)
        value = (int)::SendMessageA(control, getMessage, 0, 0);
    else
        ::SendMessageA(control, setMessage, (WPARAM)value, 0);
}

void DDX_Check(CDataExchange* dx, int id, int& value)
{
    ExchangeByMessages(dx, id, value, BM_GETCHECK, BM_SETCHECK);
}

void DDX_Radio(CDataExchange* dx, int id, int& value)
{
    if (dx->m_bFailed)
        return;
    HWND control = dx->PrepareCtrl(id);
    if (!control)
        return;
    // Stays -1 when no button in the group is checked.
    if (dx->m_bSaveAndValidate)
        value = -1;
    // The group runs from this button to the next control with WS_GROUP.
    int index = 0;
    HWND dialog = dx->m_pDlgWnd->m_hWnd;
    // The test comes last because the first button normally carries WS_GROUP itself and would
    // otherwise end the loop at once.
    do {
        const LRESULT code = ::SendMessageA(control, WM_GETDLGCODE, 0, 0);
        // Other controls in the group take no index: radio, label, radio with the last one checked
        // gives 1. When filling, -1 matches no index and unchecks them all.
        if (code & DLGC_RADIOBUTTON) {
            if (dx->m_bSaveAndValidate) {
                if (::SendMessageA(control, BM_GETCHECK, 0, 0) == BST_CHECKED)
                    value = index;
            } else {
                ::SendMessageA(control, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
            }
            ++index;
        }
        control = ::GetWindow(control, GW_HWNDNEXT);
    } while (control && ::GetParent(control) == dialog && !(::GetWindowLongA(control, GWL_STYLE) & WS_GROUP));
}

void DDX_CBIndex(CDataExchange* dx, int id, int& index)
{
    ExchangeByMessages(dx, id, index, CB_GETCURSEL, CB_SETCURSEL);
}

void DDX_LBIndex(CDataExchange* dx, int id, int& index)
{
    ExchangeByMessages(dx, id, index, LB_GETCURSEL, LB_SETCURSEL);
}

void DDV_MaxChars(CDataExchange* dx, const CString& value, int maxChars)
{
    if (dx->m_bFailed)
        return;
    // Saving checks the length just read; filling limits what can be typed into the last edit
    // control, which must therefore be the one that shows value.
    if (dx->m_bSaveAndValidate) {
        if (value.GetLength() > maxChars) {
            CString message;
            message.Format("输入的内容不能超过 %d 个字符。", maxChars);
            AfxMessageBox(message, MB_ICONEXCLAMATION);
            dx->Fail();
        }
    } else if (dx->m_hWndLastControl && dx->m_bEditLastControl) {
        ::SendMessageA(dx->m_hWndLastControl, EM_LIMITTEXT, (WPARAM)maxChars, 0);
    }
}

void DDV_MinMaxInt(CDataExchange* dx, int value, int minValue, int maxValue)
{
    // Both bounds are allowed. A value outside them fails the exchange but is not itself changed.
    if (dx->m_bFailed || !dx->m_bSaveAndValidate || (value >= minValue && value <= maxValue))
        return;
    CString message;
    message.Format("请输入 %d 到 %d 之间的整数。", minValue, maxValue);
    AfxMessageBox(message, MB_ICONEXCLAMATION);
    dx->Fail();
}

void DDV_MinMaxUInt(CDataExchange* dx, UINT value, UINT minValue, UINT maxValue)
{
    if (dx->m_bFailed || !dx->m_bSaveAndValidate || (value >= minValue && value <= maxValue))
        return;
    CString message;
    message.Format("请输入 %u 到 %u 之间的整数。", minValue, maxValue);
    AfxMessageBox(message, MB_ICONEXCLAMATION);
    dx->Fail();
}

void DDV_MinMaxDouble(CDataExchange* dx, double value, double minValue, double maxValue)
{
    // A NaN fails both comparisons and is therefore refused.
    if (dx->m_bFailed || !dx->m_bSaveAndValidate || (value >= minValue && value <= maxValue))
        return;
    CString message;
    message.Format("请输入 %g 到 %g 之间的数字。", minValue, maxValue);
    AfxMessageBox(message, MB_ICONEXCLAMATION);
    dx->Fail();
}
