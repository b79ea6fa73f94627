#pragma once
// CAboutDlg: the About box of the launcher's system menu (icon, one line of text, OK).
#include "framework/framework.h"

class CAboutDlg : public CDialog {
    DECLARE_DYNAMIC(CAboutDlg)
public:
    CAboutDlg();
};
