#pragma once
// CPaintDC: BeginPaint / EndPaint of a window for the life of the object (in an OnPaint handler).
#include "framework/dc.h"

class CPaintDC : public CDC {
    DECLARE_DYNAMIC(CPaintDC)
public:
    explicit CPaintDC(CWnd* wnd);
    ~CPaintDC() override;

    PAINTSTRUCT m_ps;

protected:
    HWND m_hWnd;
};
