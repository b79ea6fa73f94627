#pragma once
// CCustomizeDlg_2_2: page 2 of customer layout 2 (template 526): the customer page frame alone, with its
// picture "BK-customize_2_2.jpg"; no control, no timer, no command. Made by CCustomerPages.
#include "pelloran/customer/customerpage.h"

class CCustomizeDlg_2_2 : public CCustomerPage {
    DECLARE_DYNAMIC(CCustomizeDlg_2_2)
public:
    enum { IDD = 526 };
    CCustomizeDlg_2_2();
    // The flag is ignored (the device window passes 1).
    void InitPage(int flag, CChannelManager* engine, const char* folder, const char* title);
};
