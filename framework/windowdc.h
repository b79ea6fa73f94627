#pragma once
// CWindowDC: the whole-window DC (GetWindowDC / ReleaseDC) for the life of the object.
// A null window gives the screen DC.
#include "framework/dc.h"

class CWindowDC : public CDC {
    DECLARE_DYNAMIC(CWindowDC)
public:
    explicit CWindowDC(CWnd* wnd);
    ~CWindowDC() override;

protected:
    HWND m_hWnd;
};
