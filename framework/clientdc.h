#pragma once
// CClientDC: the client-area DC of a window (GetDC / ReleaseDC) for the life of the object.
// A null window gives the screen DC.
#include "framework/dc.h"

class CClientDC : public CDC {
    DECLARE_DYNAMIC(CClientDC)
public:
    explicit CClientDC(CWnd* wnd);
    ~CClientDC() override;

protected:
    HWND m_hWnd;
};
