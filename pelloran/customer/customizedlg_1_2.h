#pragma once
// CCustomizeDlg_1_2: page 2 of customer layout 1 (template 523), a fixed status board: labels for pack
// values, extremes, versions, alarms, fans and forced controls, each with a value field, an indicator or an
// indicator and a check box. It reads and writes no signal: its fields stay empty, its lamps off, and its
// check boxes only toggle their tick. Made by CCustomerPages.
#include "pelloran/customer/customercontrols.h"
#include "pelloran/customer/customerpage.h"

class CCustomizeDlg_1_2 : public CCustomerPage {
    DECLARE_DYNAMIC(CCustomizeDlg_1_2)
public:
    enum { IDD = 523 };
    CCustomizeDlg_1_2();
    // The flag is ignored (the device window passes 1).
    void InitPage(int flag, CChannelManager* engine, const char* folder, const char* title);
    BOOL OnInitDialog() override;

    CCustomerControls& Controls() { return m_controls; }

private:
    CCustomerControls m_controls;
};
