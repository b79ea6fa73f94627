#pragma once
// CStatusBarCtrl: the platform's status bar (a row of text parts along the bottom of its parent).
#include "framework/wnd.h"

#include <commctrl.h>

class CStatusBarCtrl : public CWnd {
    DECLARE_DYNAMIC(CStatusBarCtrl)
public:
    CStatusBarCtrl() {}
    virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // `rightEdges[i]` is where part i ends (client x; -1: the right edge). FALSE when refused.
    BOOL SetParts(int count, const int* rightEdges);
    int GetParts(int count, int* rightEdges) const;
    BOOL SetText(LPCSTR text, int part, int type = 0);
    CString GetText(int part) const;
};
